/*
 * Finds where a record's columns stand in a result, and lets a hash be read as if it were a result
 * row. HashRow numbers the hash entries in iteration order, so positions found in one HashRow must
 * not be used with another. Names and values are filled in the same loop, which keeps them at
 * matching indexes.
 */
#include "data/models/column_positions.h"

namespace tallimor {

ColumnPositions::ColumnPositions(std::span<const QLatin1String> names, const ResultRow& row) : m_names(names)
{
    m_positions.reserve(qsizetype(names.size()));
    // Appending in the order of names lets the record's column number index m_positions directly.
    for (const QLatin1String name : names)
        m_positions.append(row.indexOf(name));
}

HashRow::HashRow(const Row& row)
{
    m_names.reserve(row.size());
    m_values.reserve(row.size());
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        m_names << it.key();
        m_values << it.value();
    }
}

const QVariant* HashRow::at(int column) const
{
    // An absent column's -1 ends here as a null pointer, which the readers below answer as Null, 0
    // or a null value.
    return column >= 0 && column < m_values.size() ? &m_values.at(column) : nullptr;
}

ResultRow::Kind HashRow::kind(int column) const
{
    const QVariant* value = at(column);
    if (!value || value->isNull())
        return Kind::Null;
    switch (value->typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Kind::Integer;
    case QMetaType::QString:
        return Kind::Text;
    default:
        return Kind::Other;
    }
}

qint64 HashRow::integer(int column) const
{
    const QVariant* value = at(column);
    return value ? value->toLongLong() : 0;
}

QString HashRow::text(int column) const
{
    const QVariant* value = at(column);
    if (!value || value->isNull())
        return QString();
    const QString text = value->toString();
    // A null string means a null or absent value, so empty text is made non-null to stay distinct.
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArrayView HashRow::utf8(int column) const
{
    // The returned view points into m_utf8, so the next utf8() call on this object invalidates it.
    m_utf8 = text(column).toUtf8();
    return m_utf8;
}

QVariant HashRow::value(int column) const
{
    const QVariant* value = at(column);
    return value ? *value : QVariant();
}

} // namespace tallimor

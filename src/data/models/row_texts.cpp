#include "data/models/row_texts.h"

#include "data/models/row_reader.h"

#include <QStringDecoder>

namespace tallimor {

RowTexts::RowTexts(const ResultRow& row, std::initializer_list<Column> columns)
{
    // The bytes stay valid while the row is being read, so they are converted in one go
    // once the size of the block is known.
    QVarLengthArray<QByteArrayView, 8> bytes;
    qsizetype units = 0;
    for (const Column& column : columns) {
        const ResultRow::Kind kind = row.kind(column.position);
        Entry& entry = m_entries.emplace_back(Entry{column.position, kind == ResultRow::Kind::Text, {}});
        if (entry.isText) {
            bytes.append(row.utf8(column.position));
            if (!bytes.last().isEmpty())
                units += bytes.last().size() + 1; // UTF-8 never takes fewer units than UTF-16, plus a terminator
        } else {
            bytes.append({});
            entry.value = row.text(column.position); // a number as text, or null
        }
    }
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].isText && bytes[i].isEmpty())
            m_entries[i].value = QStringLiteral(""); // empty, not null: null stands for NULL
    }
    if (units == 0)
        return;

    auto [header, data] = QTypedArrayData<char16_t>::allocate(units);
    if (!header)
        qBadAlloc();
    // Holds the allocation's own reference until every text has taken one of its own.
    const QString::DataPointer block(header, data);
    // As QString::fromUtf8 converts each text: on its own, a leading byte-order mark dropped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    char16_t* out = data;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (bytes[i].isEmpty())
            continue;
        char16_t* const end = reinterpret_cast<char16_t*>(decoder.appendToBuffer(reinterpret_cast<QChar*>(out), bytes[i]));
        *end = u'\0'; // QString::utf16() relies on it
        header->ref();
        m_entries[i].value = QString(QString::DataPointer(header, out, end - out));
        out = end + 1;
    }
}

const RowTexts::Entry& RowTexts::entry(Column column) const
{
    for (const Entry& entry : m_entries) {
        if (entry.position == column.position)
            return entry;
    }
    Q_ASSERT_X(false, "RowTexts", "a column that was not read");
    static const Entry absent{-1, false, {}};
    return absent;
}

QString RowTexts::text(Column column, const QString& fallback) const
{
    const QString& value = entry(column).value;
    return value.isNull() ? fallback : value;
}

QString RowTexts::requiredText(Column column) const
{
    const Entry& found = entry(column);
    if (!found.isText)
        throw RecordError(QStringLiteral("The column %1 is missing or not text.").arg(QString::fromLatin1(column.name)));
    return found.value;
}

std::optional<QString> RowTexts::optionalText(Column column) const
{
    const QString& value = entry(column).value;
    if (value.isNull())
        return std::nullopt;
    return value;
}

} // namespace tallimor

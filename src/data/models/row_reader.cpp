#include "data/models/row_reader.h"

#include "core/clock.h"
#include "core/dates.h"

namespace tallimor {
namespace {

bool isText(const QVariant& value)
{
    return !value.isNull() && value.typeId() == QMetaType::QString;
}

bool isInteger(const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace read {

QString text(const Row& row, const QString& column, const QString& fallback)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return fallback;
    return value.toString();
}

QString requiredText(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    if (!isText(value))
        throw RecordError(QStringLiteral("The column %1 is missing or not text.").arg(column));
    return value.toString();
}

std::optional<QString> optionalText(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

qint64 integer(const Row& row, const QString& column, qint64 fallback)
{
    const QVariant value = row.value(column);
    if (isInteger(value))
        return value.toLongLong();
    return fallback;
}

bool flag(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    return isInteger(value) && value.toLongLong() == 1;
}

QDateTime requiredDate(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    if (!isText(value))
        throw RecordError(QStringLiteral("The column %1 is missing or not a date.").arg(column));
    const auto parsed = dates::parseIso(value.toString());
    if (!parsed)
        throw RecordError(QStringLiteral("The column %1 holds \"%2\", which is not a date.").arg(column, value.toString()));
    return *parsed;
}

QDateTime timestamp(const Row& row, const QString& column)
{
    return optionalDate(row, column).value_or(Clock::now());
}

std::optional<QDateTime> optionalDate(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    if (!isText(value))
        return std::nullopt;
    return dates::parseIso(value.toString());
}

} // namespace read

namespace write {

QVariant date(const QDateTime& value)
{
    return dates::toIso(value);
}

QVariant date(const std::optional<QDateTime>& value)
{
    return value ? QVariant(dates::toIso(*value)) : QVariant(QMetaType::fromType<QString>());
}

QVariant text(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

} // namespace write
} // namespace tallimor

/*
 * Turns single result columns into typed record fields, and optional or date fields back into
 * values to store. Readers check the kind of the stored value or whether its text is null, then
 * return it, fall back or throw a RecordError naming the column. The required readers build on
 * that last outcome, so one bad value there stops the whole record from being read.
 */
#include "data/models/row_reader.h"

#include "core/clock.h"
#include "core/dates.h"

namespace tallimor {
namespace {

using Kind = ResultRow::Kind;

QString columnName(Column column)
{
    return QString::fromLatin1(column.name);
}

} // namespace

namespace read {

QString text(const ResultRow& row, Column column, const QString& fallback)
{
    // Tests for null, not for empty: a stored empty text is returned as it is and does not trigger
    // the fallback.
    QString value = row.text(column.position);
    if (value.isNull())
        return fallback;
    return value;
}

QString requiredText(const ResultRow& row, Column column)
{
    if (row.kind(column.position) != Kind::Text)
        throw RecordError(QStringLiteral("The column %1 is missing or not text.").arg(columnName(column)));
    return row.text(column.position);
}

std::optional<QString> optionalText(const ResultRow& row, Column column)
{
    QString value = row.text(column.position);
    if (value.isNull())
        return std::nullopt;
    return value;
}

qint64 integer(const ResultRow& row, Column column, qint64 fallback)
{
    // No conversion is tried, so a text "5" yields the fallback.
    if (row.kind(column.position) == Kind::Integer)
        return row.integer(column.position);
    return fallback;
}

bool flag(const ResultRow& row, Column column)
{
    // Only the integer 1 counts as true; 2, NULL or the text "1" all read as false.
    return row.kind(column.position) == Kind::Integer && row.integer(column.position) == 1;
}

QDate requiredDay(const ResultRow& row, Column column)
{
    // Fails in two ways: requiredText throws for a value that is not text, the check below for
    // text that is no day. Cutting to ten characters lets "2024-05-03T10:00" read as 3 May.
    const QDate day = QDate::fromString(requiredText(row, column).left(10), Qt::ISODate);
    if (!day.isValid())
        throw RecordError(QStringLiteral("The column %1 is not a day.").arg(columnName(column)));
    return day;
}

LocalDateTime requiredDate(const ResultRow& row, Column column)
{
    if (row.kind(column.position) != Kind::Text)
        throw RecordError(QStringLiteral("The column %1 is missing or not a date.").arg(columnName(column)));
    const QByteArrayView value = row.utf8(column.position);
    auto parsed = dates::parseStored(value);
    if (!parsed)
        throw RecordError(QStringLiteral("The column %1 holds \"%2\", which is not a date.")
                              .arg(columnName(column), QString::fromUtf8(value)));
    return *std::move(parsed);
}

LocalDateTime timestamp(const ResultRow& row, Column column)
{
    // The clock is read only for a missing date: it takes a lock, and listings read
    // thousands of dates that are present.
    if (auto date = optionalDate(row, column))
        return *std::move(date);
    // Also reached when the text is present but cannot be parsed, because optionalDate returns
    // nullopt for both. Such a row gets a new time on each read.
    return Clock::now();
}

std::optional<LocalDateTime> optionalDate(const ResultRow& row, Column column)
{
    if (row.kind(column.position) != Kind::Text)
        return std::nullopt;
    // Malformed text gives nullopt here, where requiredDate throws.
    return dates::parseStored(row.utf8(column.position));
}

} // namespace read

namespace write {

QVariant date(const LocalDateTime& value)
{
    return dates::toIso(value);
}

QVariant date(const std::optional<LocalDateTime>& value)
{
    // The absent case is a null variant that keeps the QString type, so it stands for NULL and not
    // for an empty text.
    return value ? QVariant(dates::toIso(*value)) : QVariant(QMetaType::fromType<QString>());
}

QVariant text(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

} // namespace write
} // namespace tallimor

#pragma once
#include "data/executor.h"
#include "data/models/column_positions.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tallimor {

// A row that cannot be read into its record: a required id or date is missing, of the
// wrong type or (dates) malformed.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The read rules shared by every record. Only `requiredText` and `requiredDate` fail;
// every other rule turns a missing, NULL or mistyped value into its fallback.
namespace read {

QString text(const ResultRow& row, Column column, const QString& fallback = QString()); // T
QString requiredText(const ResultRow& row, Column column);                                // ID
std::optional<QString> optionalText(const ResultRow& row, Column column);                 // OPT
qint64 integer(const ResultRow& row, Column column, qint64 fallback);                     // I(n)
bool flag(const ResultRow& row, Column column);                                           // F
LocalDateTime requiredDate(const ResultRow& row, Column column);                          // D!
LocalDateTime timestamp(const ResultRow& row, Column column);                             // D~
std::optional<LocalDateTime> optionalDate(const ResultRow& row, Column column);           // D?
// A day stored as "YYYY-MM-DD"; anything else cannot say which days are held.
QDate requiredDay(const ResultRow& row, Column column);                                   // DAY!

// An enum stored by name: T's rule, then the member of that name (else the enum's fallback).
template <typename E>
E member(const ResultRow& row, Column column)
{
    if (row.kind(column.position) == ResultRow::Kind::Null)
        return enumFromName<E>(QByteArrayView());
    return enumFromName<E>(row.utf8(column.position));
}

} // namespace read

// The written forms: dates as ISO-8601 text, absent values as NULL.
namespace write {
QVariant date(const LocalDateTime& value);
inline QVariant date(const QDateTime& value) { return date(LocalDateTime(value)); }
QVariant date(const std::optional<LocalDateTime>& value);
QVariant text(const std::optional<QString>& value);
inline int flag(bool value) { return value ? 1 : 0; }
inline QVariant day(const QDate& value) { return value.toString(Qt::ISODate); }
} // namespace write

} // namespace tallimor

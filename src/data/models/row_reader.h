#pragma once
#include "data/executor.h"

#include <QDateTime>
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

QString text(const Row& row, const QString& column, const QString& fallback = QString()); // T
QString requiredText(const Row& row, const QString& column);                                // ID
std::optional<QString> optionalText(const Row& row, const QString& column);                 // OPT
qint64 integer(const Row& row, const QString& column, qint64 fallback);                     // I(n)
bool flag(const Row& row, const QString& column);                                           // F
QDateTime requiredDate(const Row& row, const QString& column);                              // D!
QDateTime timestamp(const Row& row, const QString& column);                                 // D~
std::optional<QDateTime> optionalDate(const Row& row, const QString& column);               // D?

} // namespace read

// The written forms: dates as ISO-8601 text, absent values as NULL.
namespace write {
QVariant date(const QDateTime& value);
QVariant date(const std::optional<QDateTime>& value);
QVariant text(const std::optional<QString>& value);
inline int flag(bool value) { return value ? 1 : 0; }
} // namespace write

} // namespace tallimor

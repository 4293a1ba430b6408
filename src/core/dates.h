#pragma once
#include "core/local_date_time.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tallimor::dates {

// Stored form: local ISO-8601 without zone, always three digits of milliseconds
// ("2025-05-03T09:00:00.000"). Qt holds milliseconds only, so microseconds never appear.
QString toIso(const QDateTime& value);

// Reads the ISO-8601 forms a date column may hold: a bare date, a date-time with 'T' or
// a blank, optional seconds, fractions of any length (beyond milliseconds ignored) and an
// optional 'Z' or offset (converted to local time). Absent when the text is not a date.
std::optional<QDateTime> parseIso(const QString& text);

// A stored date in the UTF-8 a database row holds, as its wall-clock time: the same forms
// as parseIso, the program's own read without consulting the time zone.
std::optional<LocalDateTime> parseStored(QByteArrayView utf8);
// The stored form of a wall-clock time, as toIso writes it.
QString toIso(const LocalDateTime& value);

// Called once at start, before any date is handled: saves a file-system lookup on every
// conversion of a local time (listings convert thousands).
void avoidTimeZoneFileLookups();

// 23:59:59 (no fraction) of the local calendar day of `value`.
QDateTime endOfDay(const QDateTime& value);

// The display patterns, always in English (United States) whatever the system locale.
QString formatDate(const QDateTime& value);         // "MMM d, y"       May 3, 2025
QString formatDayDate(const QDateTime& value);      // "EEE, MMM d, y"  Sat, May 3, 2025
QString formatDayMonth(const QDateTime& value);     // "EEE, MMM d"     Sat, May 3
QString formatShortMonth(const QDate& month);       // "MMM"            May
QString formatMonthYear(const QDate& month);        // "MMMM y"         May 2025
// The plain timestamp form, "2025-05-03 09:00:00.250": a blank between date and time, three
// digits of milliseconds (microseconds never occur, times hold milliseconds).
QString formatTimestamp(const LocalDateTime& value);

} // namespace tallimor::dates

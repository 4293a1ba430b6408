#pragma once
#include <QDateTime>
#include <compare>
#include <limits>
#include <optional>

namespace tallimor {

// A local wall-clock date and time as the database stores it ("2025-05-03T09:00:00.000",
// no zone), to the millisecond. Reading and comparing one is arithmetic; the time zone is
// consulted only when it becomes a QDateTime. That matters because Qt 6.4 asks the C
// library's mktime for every local QDateTime it builds, and a listing reads hundreds of
// thousands of dates of which a screen shows a few dozen.
//
// Converts to and from QDateTime implicitly, so a record's date reads and writes like one.
// Two of them order by wall clock, as the stored text sorts; against a QDateTime the
// instants are compared.
class LocalDateTime {
public:
    LocalDateTime() = default; // null, like QDateTime()
    LocalDateTime(const QDateTime& value); // NOLINT(google-explicit-constructor): local wall time of `value`
    LocalDateTime(QDate date, QTime time);  // null unless both are valid
    // Absent unless the parts make a valid date (years 1 to 9999) and time of day.
    static std::optional<LocalDateTime> fromParts(int year, int month, int day, int hour, int minute, int second,
                                                  int msec);

    bool isNull() const { return m_msecs == kNull; }
    bool isValid() const { return !isNull(); }
    QDate date() const;
    QTime time() const;
    // The same wall-clock time `days` calendar days later, as QDateTime::addDays does.
    LocalDateTime addDays(qint64 days) const;

    QDateTime toDateTime() const;
    operator QDateTime() const { return toDateTime(); } // NOLINT(google-explicit-constructor)

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
    friend std::strong_ordering operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
    // Exact matches, so a comparison with a QDateTime is not ambiguous between the two
    // types' own operators.
    friend bool operator==(const LocalDateTime& a, const QDateTime& b) { return a.toDateTime() == b; }
    friend std::weak_ordering operator<=>(const LocalDateTime& a, const QDateTime& b);

private:
    static constexpr qint64 kNull = std::numeric_limits<qint64>::min(); // before every valid value
    // Milliseconds from 1970-01-01T00:00 to this wall-clock time, counted as if every
    // day had 24 hours.
    qint64 m_msecs = kNull;
};

} // namespace tallimor

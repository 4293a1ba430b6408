/*
 * Keeps a wall-clock time as one count of milliseconds from 1970-01-01 00:00, with no zone
 * attached. The local zone matters only on the way in from a QDateTime and on the way back in
 * toDateTime(), which the comparison also uses; the rest is plain arithmetic on the count.
 */
#include "core/local_date_time.h"

namespace tallimor {
namespace {

constexpr qint64 kMsecsPerDay = 24 * 60 * 60 * 1000;
constexpr qint64 kJulianDayOf1970 = 2440588;

} // namespace

LocalDateTime::LocalDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return;
    const QDateTime local = value.toLocalTime(); // no conversion when it already is
    *this = LocalDateTime(local.date(), local.time());
}

LocalDateTime::LocalDateTime(QDate date, QTime time)
{
    // One second past midnight on 1970-01-02 gives 1 * 86400000 + 1000 = 86401000. An invalid date
    // or time leaves m_msecs at its initial value.
    if (date.isValid() && time.isValid())
        m_msecs = (date.toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + time.msecsSinceStartOfDay();
}

std::optional<LocalDateTime> LocalDateTime::fromParts(int year, int month, int day, int hour, int minute,
                                                      int second, int msec)
{
    // Listings read several dates per row: plain arithmetic rather than QDate and QTime.
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return std::nullopt;
    // Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400; // y >= 0 here
    const int yearOfEra = y - era * 400;
    // Years are counted from March, so a leap day falls at the end and shifts no other month.
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01, y is 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080, so days
    // is 584388 + 135080 - 719468 = 0.
    const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
    LocalDateTime result;
    result.m_msecs = days * kMsecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + msec;
    return result;
}

QDate LocalDateTime::date() const
{
    if (isNull())
        return {};
    // Floor division: wall times before 1970 count back from a whole day.
    const qint64 days = m_msecs >= 0 ? m_msecs / kMsecsPerDay : -((-m_msecs + kMsecsPerDay - 1) / kMsecsPerDay);
    // A count of -1 gives day -1, which is 1969-12-31.
    return QDate::fromJulianDay(days + kJulianDayOf1970);
}

QTime LocalDateTime::time() const
{
    if (isNull())
        return {};
    // The remainder takes the sign of the count, so -1 is moved up to 86399999, which is
    // 23:59:59.999.
    const qint64 rest = m_msecs % kMsecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest < 0 ? rest + kMsecsPerDay : rest));
}

LocalDateTime LocalDateTime::addDays(qint64 days) const
{
    LocalDateTime result = *this;
    // Whole days are added to the wall time, so the time of day stays the same across a
    // daylight-saving change.
    if (!isNull())
        result.m_msecs += days * kMsecsPerDay;
    return result;
}

QDateTime LocalDateTime::toDateTime() const
{
    if (isNull())
        return {};
    return QDateTime(date(), time(), Qt::LocalTime);
}

std::weak_ordering operator<=>(const LocalDateTime& a, const QDateTime& b)
{
    // Both sides are compared as instants, so b may be in any zone.
    const QDateTime instant = a.toDateTime();
    if (instant < b)
        return std::weak_ordering::less;
    if (instant == b)
        return std::weak_ordering::equivalent;
    return std::weak_ordering::greater;
}

} // namespace tallimor

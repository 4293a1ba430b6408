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
    if (date.isValid() && time.isValid())
        m_msecs = (date.toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + time.msecsSinceStartOfDay();
}

QDate LocalDateTime::date() const
{
    if (isNull())
        return {};
    // Floor division: wall times before 1970 count back from a whole day.
    const qint64 days = m_msecs >= 0 ? m_msecs / kMsecsPerDay : -((-m_msecs + kMsecsPerDay - 1) / kMsecsPerDay);
    return QDate::fromJulianDay(days + kJulianDayOf1970);
}

QTime LocalDateTime::time() const
{
    if (isNull())
        return {};
    const qint64 rest = m_msecs % kMsecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest < 0 ? rest + kMsecsPerDay : rest));
}

LocalDateTime LocalDateTime::addDays(qint64 days) const
{
    LocalDateTime result = *this;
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
    const QDateTime instant = a.toDateTime();
    if (instant < b)
        return std::weak_ordering::less;
    if (instant == b)
        return std::weak_ordering::equivalent;
    return std::weak_ordering::greater;
}

} // namespace tallimor

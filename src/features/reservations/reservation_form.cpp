/*
 * Keeps the pickup and return days of a reservation in order and counts the days between them.
 */
#include "features/reservations/reservation_form.h"

#include <algorithm>

namespace tallimor {

// The 3rd to the 5th counts 2 days; a same-day return would count 0 and is raised to 1.
qint64 reservationDays(const QDate& first, const QDate& last) { return std::max<qint64>(1, first.daysTo(last)); }

QString daysText(qint64 days)
{
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

ReservationForm::ReservationForm(const QDate& today) : m_first(today.addDays(1)), m_last(today.addDays(3)) {}

void ReservationForm::pickFirst(const QDate& day)
{
    m_first = day;
    // Moving the pickup earlier leaves the return where it was, so the stretch grows.
    if (m_last < m_first)
        m_last = m_first;
}

void ReservationForm::pickLast(const QDate& day)
{
    // The picker offers nothing before the pickup; a day typed around it counts as that day.
    m_last = std::max(day, m_first);
}

void ReservationForm::setDays(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = std::max(first, last);
}

qint64 ReservationForm::days() const { return reservationDays(m_first, m_last); }

QString ReservationForm::daysText() const { return tallimor::daysText(days()); }

} // namespace tallimor

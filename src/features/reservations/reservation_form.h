#pragma once
#include "features/parts/form_lines.h"

#include <QDate>

namespace tallimor {

// What the reservation editor holds apart from any widget: the items with their quantities
// and the pickup and return days.
class ReservationForm {
public:
    // A new reservation: pickup tomorrow, return two days later.
    explicit ReservationForm(const QDate& today);

    FormLines& formLines() { return m_lines; }
    const FormLines& formLines() const { return m_lines; }

    QDate firstDay() const { return m_first; }
    QDate lastDay() const { return m_last; }
    // A pickup after the return moves the return to the pickup day.
    void pickFirst(const QDate& day);
    void pickLast(const QDate& day);
    void setDays(const QDate& first, const QDate& last);

    // Whole days between pickup and return, at least 1: what the check-out bills.
    qint64 days() const;
    // "1 day", "2 days".
    QString daysText() const;

private:
    FormLines m_lines;
    QDate m_first;
    QDate m_last;
};

// The days a reservation bills: max(1, return − pickup).
qint64 reservationDays(const QDate& first, const QDate& last);
QString daysText(qint64 days);

} // namespace tallimor

#pragma once
#include <QDate>

namespace tallimor {

// What came in during one calendar month: payments minus refunds, by what was billed.
struct MonthlyRevenue {
    QDate month; // the first day of the month
    qint64 rentalCents = 0;
    qint64 saleCents = 0;
    qint64 otherCents = 0; // invoices written by hand

    qint64 totalCents() const { return rentalCents + saleCents + otherCents; }
    bool operator==(const MonthlyRevenue&) const = default;
};

// The dashboard's chart: this month and the eleven before it.
inline constexpr int kRevenueChartMonths = 12;

} // namespace tallimor

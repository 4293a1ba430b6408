#pragma once
#include "data/models/monthly_revenue.h"
#include "data/revenue_changes.h"

#include <QDate>
#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;

// The dashboard's revenue as last read, with the change marks of its months: the next read
// takes again only the months a write touched since (revenue_changes), and every month when
// the file's marks cannot be relied on. Its owner keeps it between reads; it runs on the
// database thread only, one read at a time.
class KeptRevenue {
public:
    // Up to this many months are read one by one; more at once, as a first read does.
    static constexpr int kMonthsReadAlone = 2;

    // What BillingRepository::monthlyRevenue(lastDay, months) answers.
    QList<MonthlyRevenue> read(AppDatabase& db, const QDate& lastDay, int months);

private:
    // The figure kept for `month` while its count of changes is still `changes`.
    std::optional<MonthlyRevenue> kept(const QDate& month, qint64 origin, qint64 changes) const;

    std::optional<revenue_changes::Marks> m_marks;
    QList<MonthlyRevenue> m_months;
};

} // namespace tallimor

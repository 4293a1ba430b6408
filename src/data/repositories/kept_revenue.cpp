/*
 * Answers monthly revenue from the figures of the previous read where a month's change count is
 * still the same, and asks billing for the rest. Marks and figures are read under one savepoint,
 * then kept as a pair for the next call to compare with. Absent marks or a different origin make
 * every month count as unknown.
 */
#include "data/repositories/kept_revenue.h"

#include "data/app_database.h"
#include "data/repositories/billing_repository.h"

namespace tallimor {
namespace {

// The marks and the figures from one snapshot of the file, whatever another connection
// commits meanwhile.
class ReadSnapshot {
public:
    explicit ReadSnapshot(AppDatabase& db) : m_db(db) { m_db.execute(QStringLiteral("SAVEPOINT kept_revenue")); }
    ~ReadSnapshot()
    {
        try {
            m_db.execute(QStringLiteral("RELEASE kept_revenue"));
        } catch (...) {
            // Nothing was written: there is nothing to lose.
        }
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    AppDatabase& m_db;
};

} // namespace

QList<MonthlyRevenue> KeptRevenue::read(AppDatabase& db, const QDate& lastDay, int months)
{
    Q_ASSERT(db.isOnDatabaseThread());
    // Twelve months ending in March 2024 go back eleven, to 1 April 2023.
    const QDate firstMonth = QDate(lastDay.year(), lastDay.month(), 1).addMonths(1 - months);
    const BillingRepository billing(db);
    const ReadSnapshot snapshot(db);
    std::optional<revenue_changes::Marks> marks = revenue_changes::read(db, firstMonth, months);

    QList<MonthlyRevenue> revenue;
    QList<int> wanted;
    for (int i = 0; i < months; ++i) {
        const QDate month = firstMonth.addMonths(i);
        const std::optional<MonthlyRevenue> known = marks ? kept(month, marks->origin, marks->months[i]) : std::nullopt;
        revenue.append(known.value_or(MonthlyRevenue{month, 0, 0, 0}));
        if (!known)
            wanted.append(i);
    }
    if (wanted.size() > kMonthsReadAlone) {
        revenue = billing.monthlyRevenue(lastDay, months);
    } else {
        for (const int i : wanted)
            revenue[i] = billing.monthRevenue(revenue[i].month);
    }
    // Replaced together and only after the reads above succeeded: a throw there leaves the old
    // marks with the old figures, and index i stays the same month in both.
    m_marks = std::move(marks);
    m_months = revenue;
    return revenue;
}

std::optional<MonthlyRevenue> KeptRevenue::kept(const QDate& month, qint64 origin, qint64 changes) const
{
    if (!m_marks || m_marks->origin != origin || m_months.isEmpty())
        return std::nullopt;
    const QDate first = m_months.first().month;
    // Months since the first one kept: from November 2023, February 2024 is 12 + 2 - 11 = 3.
    // Earlier months come out negative.
    const qsizetype i = (month.year() - first.year()) * 12 + month.month() - first.month();
    if (i < 0 || i >= m_months.size() || m_marks->months[i] != changes)
        return std::nullopt;
    return m_months[i];
}

} // namespace tallimor

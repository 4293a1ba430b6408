/*
 * Checks how payments are summed into a row for each of twelve consecutive months, split by the
 * source of the invoice they belong to. The tests fix the clock, seed invoices from different
 * sources and insert payments close to the month boundaries. They then ask BillingRepository for
 * the twelve months ending with the clock's month and compare chosen rows.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/billing_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Revenue by month: one invoice per source, payments placed on the edges of the months.
class MonthlyRevenueTest : public ::testing::Test {
protected:
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    BillingRepository billing{db};
    Customer customer = seedCustomer(db);

    // Ends at the month of the current clock, so a test must fix the clock before calling it.
    QList<MonthlyRevenue> lastTwelveMonths() const { return billing.monthlyRevenue(Clock::now().date(), 12); }

    // Revenue is counted from payments, so the billed total of 100000 should never appear in the
    // results; only the source matters.
    QString invoiceFrom(InvoiceSource source)
    {
        return seedInvoice(db, customer.id, {.totalCents = 100000, .source = source}).id;
    }

    // Inserts the row directly instead of going through the billing repository, which lets a test
    // choose any moment. Refunds are given as positive cents with the flag set, and the sum
    // subtracts them.
    void pay(const QString& invoiceId, const QDateTime& at, qint64 cents, bool refund = false)
    {
        Payment payment;
        payment.id = newId();
        payment.invoiceId = invoiceId;
        payment.amountCents = cents;
        payment.paidAt = at;
        payment.isRefund = refund;
        db.insert(QStringLiteral("payments"), payment.toMap());
    }

    static QDateTime at(int year, int month, int day, int h = 0, int m = 0, int s = 0, int ms = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(h, m, s, ms));
    }
};

TEST_F(MonthlyRevenueTest, TwelveMonthsUpToTodaysByWhatWasBilledPaymentsLessRefunds)
{
    const ScopedFixedClock clock(at(2026, 3, 15, 12));
    const QString rental = invoiceFrom(InvoiceSource::rental);
    const QString sale = invoiceFrom(InvoiceSource::sale);
    const QString manual = invoiceFrom(InvoiceSource::manual);

    // March 2025 and March 2026 share a month number. Grouping by month without the year would add
    // these 70000 to the last row, and likewise the 80000 of April 2026 to the first.
    pay(rental, at(2025, 3, 31, 23, 59, 59, 999), 70000); // the month before the first: left out
    pay(rental, at(2025, 4, 1), 1000);                       // the first instant of the first month
    pay(sale, at(2025, 4, 30, 23, 59, 59, 999), 200);
    pay(rental, at(2025, 12, 10), 5000);
    pay(rental, at(2025, 12, 11), 1500, true);
    pay(sale, at(2025, 12, 20), 900);
    pay(manual, at(2025, 12, 21), 300);
    pay(sale, at(2026, 2, 3), 400, true); // a month of refunds only goes below zero
    pay(rental, at(2026, 3, 15, 13), 250); // later today, still this month
    pay(sale, at(2026, 4, 1), 80000);      // next month: not yet

    const QList<MonthlyRevenue> months = lastTwelveMonths();
    ASSERT_EQ(months.size(), 12);
    // Rows come oldest first with no gaps, so row i lies i months after April 2025.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(months[i].month, QDate(2025, 4, 1).addMonths(i)) << i;

    // Expected amounts are rental, sale, then other. December's rental is 5000 less the refund of
    // 1500, which gives 3500, and the manual invoice's 300 goes under other. July had no payments
    // and still has a row of zeros.
    const struct {
        QDate month;
        MonthlyRevenue expected;
    } cases[] = {
        {QDate(2025, 4, 1), {QDate(2025, 4, 1), 1000, 200, 0}},
        {QDate(2025, 12, 1), {QDate(2025, 12, 1), 3500, 900, 300}},
        {QDate(2026, 2, 1), {QDate(2026, 2, 1), 0, -400, 0}},
        {QDate(2026, 3, 1), {QDate(2026, 3, 1), 250, 0, 0}},
        {QDate(2025, 7, 1), {QDate(2025, 7, 1), 0, 0, 0}},
    };
    for (const auto& each : cases) {
        const auto found = std::find_if(months.begin(), months.end(),
                                        [&](const MonthlyRevenue& m) { return m.month == each.month; });
        ASSERT_NE(found, months.end());
        EXPECT_EQ(*found, each.expected) << each.month.toString(Qt::ISODate).toStdString() << ": "
                                         << found->rentalCents << " " << found->saleCents << " " << found->otherCents;
    }
}

TEST_F(MonthlyRevenueTest, TheFirstMonthReachesBackOverTheYearsEnd)
{
    // One millisecond into January 2026, the twelve months run from February 2025 to January 2026.
    // The payment in the last millisecond of January 2025 therefore falls just outside, and the
    // first row shows no rental revenue.
    const ScopedFixedClock clock(at(2026, 1, 1, 0, 0, 0, 1));
    pay(invoiceFrom(InvoiceSource::sale), at(2025, 2, 1), 700);
    pay(invoiceFrom(InvoiceSource::rental), at(2025, 1, 31, 23, 59, 59, 999), 100);

    const QList<MonthlyRevenue> months = lastTwelveMonths();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), (MonthlyRevenue{QDate(2025, 2, 1), 0, 700, 0}));
    EXPECT_EQ(months.last().month, QDate(2026, 1, 1));
}

} // namespace

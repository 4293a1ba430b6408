#include "core/clock.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/kept_revenue.h"
#include "backups/restore_journal.h"
#include "data/revenue_changes.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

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

    QString pay(const QString& invoiceId, const QDateTime& at, qint64 cents, bool refund = false)
    {
        return pay(db, invoiceId, at, cents, refund);
    }

    static QString pay(Executor& into, const QString& invoiceId, const QDateTime& at, qint64 cents, bool refund = false)
    {
        Payment payment;
        payment.id = newId();
        payment.invoiceId = invoiceId;
        payment.amountCents = cents;
        payment.paidAt = at;
        payment.isRefund = refund;
        into.insert(QStringLiteral("payments"), payment.toMap());
        return payment.id;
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

// The chart keeps its closed months between reads: a shop with payments in every month of
// the year, each source, read once before each write.
class KeptRevenueTest : public MonthlyRevenueTest {
protected:
    static constexpr int kMonths = 12;
    const QDate today{2026, 3, 15};
    QString rental;
    QString sale;
    QString manual;
    QString closedPayment; // a rental's payment in a closed month
    KeptRevenue kept;

    void SetUp() override { seedYear(); }

    // Every case starts from the same payments, and the marks as the program makes them.
    void seedYear()
    {
        db.execute(QStringLiteral("DELETE FROM invoices"));
        revenue_changes::ensure(db);
        rental = invoiceFrom(InvoiceSource::rental);
        sale = invoiceFrom(InvoiceSource::sale);
        manual = invoiceFrom(InvoiceSource::manual);
        for (int i = 0; i < kMonths; ++i) {
            const QDate month = QDate(2025, 4, 1).addMonths(i);
            const QString id = pay(rental, at(month.year(), month.month(), 3), 1000 + i);
            if (i == 5)
                closedPayment = id;
            pay(sale, at(month.year(), month.month(), 9), 200 + i);
            pay(manual, at(month.year(), month.month(), 20), 30 + i);
        }
    }

    void change(const QString& table, const QString& id, const QString& column, const QVariant& value)
    {
        db.update(table, {{column, value}}, QStringLiteral("id = ?"), {id});
    }

    QList<MonthlyRevenue> fresh() const { return billing.monthlyRevenue(today, kMonths); }
    QList<MonthlyRevenue> keptRead() { return kept.read(db, today, kMonths); }

    // The kept read, and the statements it ran on the payments (their first two arguments).
    std::pair<QList<MonthlyRevenue>, QStringList> keptReadSeen(const QDate& day)
    {
        QStringList seen;
        db.observeStatements([&seen](const QString& sql, const QVariantList& args) {
            if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("payments"))
                && !sql.contains(QLatin1String("sqlite_schema")))
                seen << args.value(0).toString() + QLatin1Char(' ') + args.value(1).toString();
        });
        QList<MonthlyRevenue> figures = kept.read(db, day, kMonths);
        db.observeStatements({});
        return {figures, seen};
    }
};

// Whatever changes a closed month, the kept figures equal a fresh read of the whole year.
TEST_F(KeptRevenueTest, AWriteIntoAClosedMonthIsReadAgain)
{
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const QList<Case> cases = {
        {"a past-dated payment", [this] { pay(sale, at(2025, 6, 30, 23, 59), 777); }},
        {"a past-dated refund", [this] { pay(rental, at(2025, 11, 2), 50, true); }},
        {"a payment deleted",
         [this] { db.remove(QStringLiteral("payments"), QStringLiteral("id = ?"), {closedPayment}); }},
        {"a payment moved to another month",
         [this] { change(QStringLiteral("payments"), closedPayment, QStringLiteral("paid_at"), QStringLiteral("2025-05-04T10:00:00.000")); }},
        {"an invoice deleted with its payments",
         [this] { db.remove(QStringLiteral("invoices"), QStringLiteral("id = ?"), {sale}); }},
        {"an invoice's source changed",
         [this] { change(QStringLiteral("invoices"), manual, QStringLiteral("source"), QStringLiteral("sale")); }},
        // A file altered elsewhere: its marks no longer follow the payments.
        {"a payment written past a dropped trigger",
         [this] {
             db.execute(QStringLiteral("DROP TRIGGER payments_revenue_insert"));
             pay(rental, at(2025, 8, 8), 4444);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seedYear();
        const QList<MonthlyRevenue> before = keptRead();
        ASSERT_EQ(before, fresh());
        c.write();
        const QList<MonthlyRevenue> after = fresh();
        ASSERT_NE(after, before) << "the write changes the figures";
        EXPECT_EQ(keptRead(), after);
    }
}

// Where foreign keys were off, a payment can outlive its invoice and count as a rental's;
// its invoice coming back makes it a sale's again.
TEST_F(KeptRevenueTest, AnInvoiceBackForItsPaymentsIsReadAgain)
{
    const Invoice gone = *billing.byId(sale);
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db.remove(QStringLiteral("invoices"), QStringLiteral("id = ?"), {sale});
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    const QList<MonthlyRevenue> before = keptRead();
    ASSERT_EQ(before, fresh());
    db.insert(QStringLiteral("invoices"), gone.toMap());
    const QList<MonthlyRevenue> after = fresh();
    ASSERT_NE(after, before);
    EXPECT_EQ(keptRead(), after);
}

TEST_F(KeptRevenueTest, AWriteInTheCurrentMonthReadsThatMonthAlone)
{
    EXPECT_EQ(keptRead(), fresh());

    pay(sale, at(2026, 3, 15, 10), 555);
    const auto [afterPayment, paymentReads] = keptReadSeen(today);
    EXPECT_EQ(afterPayment, fresh());
    EXPECT_EQ(paymentReads, QStringList{QStringLiteral("2026-03-01 2026-04-01")});

    // A write that pays nothing (a customer, an unpaid invoice) reads no month again.
    seedCustomer(db, QStringLiteral("Bo Chen"));
    invoiceFrom(InvoiceSource::rental);
    const auto [afterCustomer, customerReads] = keptReadSeen(today);
    EXPECT_EQ(afterCustomer, fresh());
    EXPECT_EQ(customerReads, QStringList{});

    // A new month: the year moves on and only the new month is read.
    const QDate nextMonth(2026, 4, 2);
    const auto [moved, movedReads] = keptReadSeen(nextMonth);
    EXPECT_EQ(moved, billing.monthlyRevenue(nextMonth, kMonths));
    EXPECT_EQ(movedReads, QStringList{QStringLiteral("2026-04-01 2026-05-01")});
}

// A restored backup brings marks that counted another file's writes: a month may have as many
// changes counted there as here and other payments.
TEST_F(KeptRevenueTest, ARestoredBackupIsReadWhole)
{
    const QDir folder(temp.dir.path());
    const ShopPaths paths{temp.path(), folder.filePath(QStringLiteral("files")), folder.filePath(QStringLiteral("backups"))};
    const BackupEntry backup = makeBackup(paths, at(2026, 3, 15, 9));
    pay(rental, at(2025, 9, 9), 9999);
    // The marks made again here (as an earlier program's file gets them) count from nothing,
    // as the restored copy's do.
    revenue_changes::rebuild(db);
    keptRead();

    const QString staged = stagedDatabasePath(paths);
    prepareRestoreCopy(backup.databasePath, staged);
    db.replaceWith(staged);
    QFile::remove(staged);
    const QList<MonthlyRevenue> restored = fresh();
    ASSERT_EQ(restored[5].rentalCents, 1005) << "the backup's September";
    EXPECT_EQ(keptRead(), restored);
}

// A second copy of the program on the same file writes into a closed month.
TEST_F(KeptRevenueTest, AnotherCountersPaymentIsSeen)
{
    const QList<MonthlyRevenue> before = keptRead();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        try {
            auto other = AppDatabase::openAt(temp.path(), AppDatabase::Mode::Inline);
            pay(*other, rental, at(2025, 7, 7), 321);
            code = 0;
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QList<MonthlyRevenue> after = fresh();
    ASSERT_NE(after, before);
    EXPECT_EQ(keptRead(), after);
}

} // namespace

// The "overdue" and "sent" chips read the unpaid invoices through their partial index, on
// days when many, few or none of them are late, and list what the derived status says.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/transaction.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Invoices of every kind the rule tells apart, issued over sixty days and due 0–20 days
// later; enough of them that on a late day more than a thousand are overdue.
void seedMixedInvoices(AppDatabase& db, int count = 2600)
{
    const Customer ann = seedCustomer(db, QStringLiteral("Ann Lee"));
    const InvoiceStatus stored[] = {InvoiceStatus::sent, InvoiceStatus::draft, InvoiceStatus::sent,
                                    InvoiceStatus::refunded, InvoiceStatus::paid, InvoiceStatus::overdue};
    const qint64 paid[] = {0, 0, 100, 5000, 6000, -100, 0};
    Transaction transaction(db);
    for (int i = 0; i < count; ++i) {
        const QDateTime issued = localTime(2025, 3, 1).addDays(i % 60).addSecs(60 * (i % 7));
        seedInvoice(transaction, ann.id, {i % 11 == 0 ? 0 : 5000, paid[i % 7], stored[i % 6], issued, issued.addDays(i % 21)});
    }
    // Two issued at the same moment with the same number: the entry order decides.
    for (int i = 0; i < 2; ++i)
        seedInvoice(transaction, ann.id, {5000, 0, InvoiceStatus::sent, localTime(2025, 3, 20, 10), localTime(2025, 3, 25)});
    transaction.execute(QStringLiteral("UPDATE invoices SET number = 'INV-SAME' WHERE issue_date = '2025-03-20T10:00:00.000'"));
    transaction.commit();
}

QStringList chipPages(BillingRepository& billing, InvoiceStatus chip, const QDate& day, int pageSize)
{
    QStringList ids;
    std::optional<PageCursor> after;
    for (int guard = 0; guard < 1000; ++guard) {
        const QList<InvoiceListEntry> page = billing.page(chip, day, after, pageSize);
        for (const InvoiceListEntry& entry : page)
            ids << entry.invoice.id;
        if (page.size() < pageSize)
            break;
        after = page.last().cursor;
    }
    return ids;
}

// What the cards would say on that day, over the whole list in its order.
QStringList derivedListing(AppDatabase& db, InvoiceStatus chip, const QDate& day)
{
    const ScopedFixedClock noon(QDateTime(day, QTime(12, 0)));
    QStringList ids;
    for (const Invoice& invoice : BillingRepository(db).all()) {
        if (invoice.deriveStatus() == chip)
            ids << invoice.id;
    }
    return ids;
}

// The plan of every statement on invoices a read runs.
QString planOf(AppDatabase& db, const std::function<void()>& read)
{
    QList<std::pair<QString, QVariantList>> statements;
    db.observeStatements([&](const QString& sql, const QVariantList& args) {
        if (sql.contains(QLatin1String("ORDER BY")))
            statements.append({sql, args});
    });
    read();
    db.observeStatements({});
    QStringList plan;
    for (const auto& [sql, args] : statements) {
        for (const Row& step : db.rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
            plan << step.value(QStringLiteral("detail")).toString();
    }
    return plan.join(QStringLiteral(" | "));
}

const std::pair<QDate, const char*> kDays[] = {
    {QDate(2025, 2, 1), "none late"}, {QDate(2025, 3, 4), "few late"}, {QDate(2025, 6, 1), "nearly all late"}};

TEST(InvoiceChipPlan, OverdueAndSentListTheDerivedStatusThroughTheUnpaidIndexOnEveryDay)
{
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    seedMixedInvoices(db);
    BillingRepository billing(db);
    for (const auto& [day, label] : kDays) {
        for (const InvoiceStatus chip : enumValues<InvoiceStatus>()) {
            const QStringList expected = derivedListing(db, chip, day);
            EXPECT_EQ(chipPages(billing, chip, day, 200), expected) << label << " " << name(chip).toStdString();
            EXPECT_EQ(chipPages(billing, chip, day, 7), expected) << label << " " << name(chip).toStdString() << " in pages of 7";
        }
        if (QLatin1String(label) == QLatin1String("few late"))
            EXPECT_GT(derivedListing(db, InvoiceStatus::overdue, day).size(), 0);
        if (QLatin1String(label) == QLatin1String("none late"))
            EXPECT_TRUE(derivedListing(db, InvoiceStatus::overdue, day).isEmpty());
        if (QLatin1String(label) == QLatin1String("nearly all late"))
            EXPECT_GT(derivedListing(db, InvoiceStatus::overdue, day).size(), 1000);

        // Never the whole table nor the whole listing index: the unpaid invoices in listing
        // order, or the few by due date.
        for (const InvoiceStatus chip : {InvoiceStatus::overdue, InvoiceStatus::sent}) {
            const QString plan = planOf(db, [&] { billing.page(chip, day, std::nullopt, 200); });
            // (Invoices issued together with one number come in entry order: a sort of those few.)
            const bool walked = plan.contains(QLatin1String("idx_invoices_unpaid_listing"))
                && !plan.contains(QLatin1String("TEMP B-TREE FOR ORDER BY"));
            const bool few = plan.contains(QLatin1String("idx_invoices_unpaid_due"));
            EXPECT_TRUE(walked || few) << label << " " << name(chip).toStdString() << ": " << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("idx_invoices_listing")) || plan.contains(QLatin1String("SCAN invoices |"))
                         || plan.endsWith(QLatin1String("SCAN invoices")))
                << label << " " << name(chip).toStdString() << ": " << plan.toStdString();
            // Many late: walking the unpaid ones finds a page at once; few: found by due date.
            if (chip == InvoiceStatus::overdue)
                EXPECT_EQ(walked, QLatin1String(label) == QLatin1String("nearly all late")) << label << ": " << plan.toStdString();
        }
    }
}

// A file written by a newer program is opened as it is, without the indexes this one adds;
// a statement naming a missing index would be refused by SQLite.
TEST(InvoiceChipPlan, AFileWithoutTheAddedIndexesStillListsTheChipsAndTheUnpaidTotal)
{
    TempDatabase temp;
    seedMixedInvoices(*temp.db);
    const QString path = temp.path();
    QMap<QString, QStringList> before;
    qint64 unpaidBefore = 0;
    {
        BillingRepository billing(*temp.db);
        for (const InvoiceStatus chip : {InvoiceStatus::overdue, InvoiceStatus::sent})
            before.insert(name(chip), chipPages(billing, chip, QDate(2025, 3, 20), 5));
        unpaidBefore = billing.unpaidTotalCents();
        temp.db->execute(QStringLiteral("DROP INDEX idx_invoices_unpaid_listing"));
        temp.db->execute(QStringLiteral("DROP INDEX idx_invoices_open"));
        temp.db->execute(QStringLiteral("DROP INDEX idx_invoices_credit"));
        temp.db->execute(QStringLiteral("PRAGMA user_version = 3"));
    }
    temp.db.reset();
    auto newer = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    ASSERT_TRUE(newer->rawQuery(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'idx_invoices_open'")).isEmpty());
    BillingRepository billing(*newer);
    for (const InvoiceStatus chip : {InvoiceStatus::overdue, InvoiceStatus::sent})
        EXPECT_EQ(chipPages(billing, chip, QDate(2025, 3, 20), 5), before.value(name(chip))) << name(chip).toStdString();
    EXPECT_EQ(billing.unpaidTotalCents(), unpaidBefore);
    EXPECT_GT(unpaidBefore, 0);
}

} // namespace

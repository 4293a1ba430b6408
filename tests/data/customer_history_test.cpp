// A customer's page reads that customer's own rentals and invoices, in the orders of the
// whole lists, through indexes instead of reading every rental and invoice of the shop.
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Collects the SQL that read causes on db, asks SQLite how it would run those statements that
// select from table, and returns the plan steps joined into one string. A read that does not touch
// the table gives an empty string, so a check that something is absent from the plan needs one
// beside it that something is present.
QString planOf(AppDatabase& db, const std::function<void()>& read, const QString& table)
{
    QStringList plan;
    QList<std::pair<QString, QVariantList>> statements;
    db.observeStatements([&](const QString& sql, const QVariantList& args) { statements.append({sql, args}); });
    read();
    // The observer is taken off before the EXPLAIN queries, which run on the same connection while
    // statements is being looped over and could otherwise be appended to it.
    db.observeStatements({});
    for (const auto& [sql, args] : statements) {
        // Matches on the text of the statement, so rentals does not catch FROM rental_items.
        if (!sql.contains(QStringLiteral("FROM ") + table))
            continue;
        for (const Row& step : db.rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
            plan << step.value(QStringLiteral("detail")).toString();
    }
    return plan.join(QStringLiteral(" | "));
}

TEST(CustomerHistory, ACustomersRentalsAndInvoicesAreTheirsFromTheListsInTheListsOrder)
{
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    const Customer ann = seedCustomer(db, QStringLiteral("Ann"));
    const Customer bob = seedCustomer(db, QStringLiteral("Bob"));
    const Customer nobody = seedCustomer(db, QStringLiteral("Cy"));
    // Interleaved, with rentals due at the same moment and invoices issued at the same one.
    for (int i = 0; i < 24; ++i) {
        // Every third row is Bob's, giving him 8 of each kind and Ann 16. Due days repeat every
        // four rows, so Ann's rows 1 and 5 both fall on 2 May; Bob's invoices all carry 1 April,
        // as his i is a multiple of 3.
        const Customer& who = i % 3 == 0 ? bob : ann;
        seedRental(db, who.id, localTime(2025, 5, 1 + (i % 4), 17), i % 5 == 0 ? RentalStatus::completed : RentalStatus::active);
        seedInvoice(db, who.id, {5000, i % 2 ? 5000 : 0, InvoiceStatus::sent, localTime(2025, 4, 1 + (i % 3), 9), localTime(2025, 5, 1)});
    }
    InventoryRepository inventory(db);
    BillingRepository billing(db);
    SettingsRepository settings(db);
    RentalRepository rentals(db, inventory, billing, settings);

    for (const Customer& customer : {ann, bob, nobody}) {
        // The expected order is the whole list filtered by customer, so ties have to be broken the
        // same way in both reads. Cy has no rows and covers the empty answer.
        QStringList expectedRentals, expectedInvoices, gotRentals, gotInvoices;
        for (const Rental& rental : rentals.all())
            if (rental.customerId == customer.id)
                expectedRentals << rental.id;
        for (const Invoice& invoice : billing.all())
            if (invoice.customerId == customer.id)
                expectedInvoices << invoice.id;
        for (const Rental& rental : rentals.forCustomer(customer.id))
            gotRentals << rental.id;
        for (const Invoice& invoice : billing.forCustomer(customer.id))
            gotInvoices << invoice.id;
        EXPECT_EQ(gotRentals, expectedRentals) << customer.name.toStdString();
        EXPECT_EQ(gotInvoices, expectedInvoices) << customer.name.toStdString();
    }

    const QString rentalPlan = planOf(db, [&] { rentals.forCustomer(ann.id); }, QStringLiteral("rentals"));
    EXPECT_TRUE(rentalPlan.contains(QLatin1String("idx_rentals_customer"))) << rentalPlan.toStdString();
    // SQLite names a temporary B-tree in the plan when it has to sort, so its absence shows that
    // the index already yields the rows in order.
    EXPECT_FALSE(rentalPlan.contains(QLatin1String("TEMP B-TREE"))) << rentalPlan.toStdString();
    const QString invoicePlan = planOf(db, [&] { billing.forCustomer(ann.id); }, QStringLiteral("invoices"));
    // Asks only that invoices are sought by customer, whichever index serves; a sort would pass
    // here.
    EXPECT_TRUE(invoicePlan.contains(QLatin1String("customer_id=?"))) << invoicePlan.toStdString();
}

// What a delete, a rental's, a sale's and a customer's page look up, each through an index made
// at open also in a file of an earlier program that lacks it.
TEST(CustomerHistory, TheLookupIndexesAreMadeAtOpenWhenMissing)
{
    TempDatabase temp;
    const struct {
        const char* index;
        const char* lookup;
    } cases[] = {
        {"idx_signed_agreements_rental", "SELECT * FROM signed_agreements WHERE rental_id = 'r' ORDER BY created_at DESC LIMIT 1"},
        {"idx_rentals_customer", "SELECT * FROM rentals WHERE customer_id = 'c' ORDER BY due_date, rowid"},
        {"idx_sales_customer", "SELECT 1 FROM sales WHERE customer_id = 'c'"},
        {"idx_rental_items_item", "SELECT 1 FROM rental_items WHERE item_id = 'i'"},
        {"idx_sale_items_item", "SELECT 1 FROM sale_items WHERE item_id = 'i'"},
        {"idx_item_status_history_item", "SELECT 1 FROM item_status_history WHERE item_id = 'i'"},
        {"idx_signed_agreements_customer", "SELECT 1 FROM signed_agreements WHERE customer_id = 'c'"},
        {"idx_sale_items_sale", "SELECT * FROM sale_items WHERE sale_id = 's' ORDER BY rowid ASC"},
    };
    for (const auto& c : cases)
        temp.db->execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(c.index)));
    const QString path = temp.path();
    // The old connection is let go before the file is opened again, so the indexes dropped above
    // can come back only through the new open.
    temp.db.reset();
    temp.db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    for (const auto& c : cases) {
        QStringList plan;
        // EXPLAIN QUERY PLAN does not run the lookup, so the tables can stay empty and ids such as
        // 'r' or 'c' need not exist.
        for (const Row& step : temp.db->rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(c.lookup)))
            plan << step.value(QStringLiteral("detail")).toString();
        EXPECT_TRUE(plan.join(u' ').contains(QString::fromLatin1(c.index))) << c.index << ": " << plan.join(u' ').toStdString();
    }
}

} // namespace

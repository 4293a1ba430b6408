// Operations of several statements are all or nothing: the database is made to refuse an
// operation's last statement, and none of its earlier statements may remain.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/table_snapshot.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Members are built in the order they are declared, and that order is needed: the database comes
// before the reference and the repositories that use it, and the clock is fixed before the
// customer is written.
struct Shop {
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    AgreementRepository agreements{db};
    // With time standing still, times read from Clock are the same on every run.
    ScopedFixedClock clock{localTime(2025, 5, 3, 10, 0)};
    Customer customer = seedCustomer(db);

    // Leaves the remaining fields at their defaults. The amount is in cents, so 4000 is 40.00.
    Payment payment(const QString& invoiceId, qint64 amountCents) const
    {
        Payment p;
        p.invoiceId = invoiceId;
        p.amountCents = amountCents;
        p.paidAt = Clock::now();
        return p;
    }

    // From now on the database refuses every statement `what` describes ("INSERT ON
    // payments", optionally followed by a WHEN clause).
    void refuse(const QString& what)
    {
        // RAISE(ABORT) undoes only the refused statement and leaves an open transaction as it is,
        // so earlier statements disappear only if the operation rolls back itself. A TEMP trigger
        // belongs to this connection and is not stored in the file. Its name is fixed, so call
        // this once per Shop.
        db.execute(QStringLiteral("CREATE TEMP TRIGGER refused_for_test BEFORE ") + what
                   + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused for the test'); END"));
    }
};

// Leaves the id untouched, so the result stands for a template that has not been saved yet.
AgreementTemplate templateNamed(const QString& name, bool isDefault)
{
    AgreementTemplate t;
    t.name = name;
    t.body = QStringLiteral("Body");
    t.isDefault = isDefault;
    return t;
}

// Preparation and operation are separate functions because the refusal is installed between them;
// otherwise the trigger could already stop the preparation.
struct Case {
    const char* name;
    // The operation's last statement, which the database refuses.
    const char* refused;
    // Writes the rows the operation needs and answers the operation.
    std::function<std::function<void()>(Shop&)> arrange;
};

TEST(AtomicWrites, AFailingLastStatementLeavesNothingOfTheEarlierOnes)
{
    const Case cases[] = {
        {"recording a payment", "UPDATE ON invoices",
         [](Shop& shop) -> std::function<void()> {
             const Invoice invoice = seedInvoice(shop.db, shop.customer.id, {.totalCents = 10000});
             // The invoice is captured by value because it is local to arrange, while the Shop
             // outlives the operation.
             return [&shop, invoice] { shop.billing.addPayment(shop.payment(invoice.id, 4000)); };
         }},
        {"deleting a payment", "UPDATE ON invoices",
         [](Shop& shop) -> std::function<void()> {
             const Invoice invoice = seedInvoice(shop.db, shop.customer.id, {.totalCents = 10000});
             // Has to happen before the trigger exists, since recording a payment also updates the
             // invoice.
             shop.billing.addPayment(shop.payment(invoice.id, 4000));
             const QString paymentId = shop.billing.paymentsFor(invoice.id).first().id;
             return [&shop, invoice, paymentId] { shop.billing.deletePayment(paymentId, invoice.id); };
         }},
        {"a manual status change", "INSERT ON item_status_history",
         [](Shop& shop) -> std::function<void()> {
             const InventoryItem item = seedItem(shop.db);
             return [&shop, item] { shop.inventory.setStatus(item.id, ItemStatus::forSale, QStringLiteral("Manual change")); };
         }},
        {"saving a new template as the default", "UPDATE OF is_default ON agreement_templates WHEN NEW.is_default = 0",
         [](Shop& shop) -> std::function<void()> {
             // The WHEN clause matches only an update that clears a default, so the new template
             // is written first and the failure comes when the old default should be cleared.
             return [&shop] { shop.agreements.saveTemplate(templateNamed(QStringLiteral("Short"), true)); };
         }},
        {"making an existing template the default", "UPDATE OF is_default ON agreement_templates WHEN NEW.is_default = 0",
         [](Shop& shop) -> std::function<void()> {
             const AgreementTemplate saved = shop.agreements.saveTemplate(templateNamed(QStringLiteral("Short"), false));
             return [&shop, saved] {
                 // A copy is needed because values captured by a lambda are const.
                 AgreementTemplate asDefault = saved;
                 asDefault.isDefault = true;
                 shop.agreements.saveTemplate(asDefault);
             };
         }},
        {"an invoice created on the database itself", "INSERT ON invoice_lines",
         [](Shop& shop) -> std::function<void()> {
             BillingRepository::NewInvoice request;
             request.customerId = shop.customer.id;
             request.issueDate = Clock::now();
             request.dueDate = Clock::now();
             request.number = QStringLiteral("INV-1001");
             request.lines = {DraftLine{QStringLiteral("Tent"), 1, 2500, lineKind::rental()}};
             // Passes the database rather than a running transaction, so createInvoice itself has
             // to keep the invoice and its lines together.
             return [&shop, request] { shop.billing.createInvoice(request, shop.db); };
         }},
    };
    for (const Case& c : cases) {
        // A new database for each case keeps the triggers and rows of one out of the next.
        Shop shop;
        const std::function<void()> operation = c.arrange(shop);
        shop.refuse(QString::fromLatin1(c.refused));
        // Taken after both preparation and trigger, so any difference later comes from the
        // operation alone.
        const std::string before = tableSnapshot(shop.db);

        EXPECT_THROW(operation(), DatabaseError) << c.name;

        EXPECT_EQ(tableSnapshot(shop.db), before) << c.name;
        // The database goes on: no transaction was left open by the failure.
        EXPECT_NO_THROW(seedCustomer(shop.db, QStringLiteral("Next customer"))) << c.name;
    }
}

TEST(AtomicWrites, SavingTheDefaultNeverLeavesTwoDefaults)
{
    Shop shop;
    const AgreementTemplate saved = shop.agreements.saveTemplate(templateNamed(QStringLiteral("Short"), false));
    shop.refuse(QStringLiteral("UPDATE OF is_default ON agreement_templates WHEN NEW.is_default = 0"));
    AgreementTemplate asDefault = saved;
    asDefault.isDefault = true;

    // Setting the new default succeeds and clearing the old one is refused; without a rollback
    // both rows would now be defaults.
    EXPECT_THROW(shop.agreements.saveTemplate(asDefault), DatabaseError);

    const Rows defaults = shop.db.rawQuery(QStringLiteral("SELECT id FROM agreement_templates WHERE is_default = 1"));
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults.first().value(QStringLiteral("id")).toString().toStdString(), "tmpl-default");
    // The stored template must equal the earlier copy, so its default flag is back to false too.
    EXPECT_EQ(shop.agreements.templates().last(), saved);
}

TEST(AtomicWrites, PaidFollowsThePaymentsWhenRecomputingFails)
{
    Shop shop;
    const Invoice invoice = seedInvoice(shop.db, shop.customer.id, {.totalCents = 10000});
    shop.billing.addPayment(shop.payment(invoice.id, 4000));
    shop.refuse(QStringLiteral("UPDATE ON invoices"));

    // The payment of 6000 is inserted, then the update of the invoice is refused.
    EXPECT_THROW(shop.billing.addPayment(shop.payment(invoice.id, 6000)), DatabaseError);

    const QList<Payment> payments = shop.billing.paymentsFor(invoice.id);
    ASSERT_EQ(payments.size(), 1);
    // Both sides are 4000. Had the second payment stayed, the payments would add up to 10000
    // against a paid amount of 4000.
    EXPECT_EQ(shop.billing.byId(invoice.id)->paidCents, payments.first().amountCents);
}

} // namespace

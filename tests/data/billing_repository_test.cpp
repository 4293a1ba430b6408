/*
 * Exercises billing against a temporary database: invoice totals, the status and balance derived
 * from them, and what payments, refunds and deletions do to the stored row. The first two tests
 * are pure calculations; the rest share a fixture that creates an invoice in a committed
 * transaction, changes it through the repository and reads it back. Status exists twice, as a
 * stored column and as a value derived from amounts, due date and clock, and many cases set the
 * two apart on purpose. Time comes from a fixed clock, so a case about lateness must set its own
 * clock before the call it checks. Money is in whole cents and rates in basis points, so 825 means
 * 8.25 %.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/refused_change.h"
#include "data/transaction.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

using Totals = BillingRepository::Totals;

// Takes the kind first, while DraftLine holds the description first and the kind last. Both are
// QString, so swapped arguments would still compile. Without a description the kind doubles as
// one.
DraftLine line(const QString& kind, qint64 quantity, qint64 unitPriceCents, const QString& description = {})
{
    return DraftLine{description.isEmpty() ? kind : description, quantity, unitPriceCents, kind};
}

void PrintTo(const Totals& t, std::ostream* os)
{
    *os << "{subtotal " << t.subtotalCents << ", tax " << t.taxCents << ", fees " << t.feesCents << ", total "
        << t.totalCents << "}";
}

// Tax is charged on rental and sale lines less the discount, and the total is subtotal plus tax
// minus discount. In the worked example 3 × 2500 + 5000 gives 12500, tax is (7500 - 500) × 8.25 %
// = 577.5, rounded to 578, and the total is 12500 + 578 - 500 = 12578.
TEST(BillingTotals, ComputedFromTheLinesDiscountAndRate)
{
    struct Case {
        const char* name;
        QList<DraftLine> lines;
        qint64 discount;
        qint64 rateBps;
        Totals expected;
    };
    // The two floors are separate: a discount of 1500 on 1000 of taxed lines makes the tax base 0,
    // not -500, yet the full 1500 still comes off the total, which itself stops at 0. Fees are
    // reported apart but already sit in the subtotal, so adding them to the total would charge
    // them twice. Kinds match by exact case, so "Rental" is not taxed.
    const Case cases[] = {
        {"worked example", {line("rental", 3, 2500), line("deposit", 1, 5000)}, 500, 825, {12500, 578, 0, 12578}},
        {"deposit untaxed at rate 0", {line("rental", 2, 1000), line("deposit", 1, 3000)}, 0, 0, {5000, 0, 0, 5000}},
        {"577.5 rounds up", {line("rental", 1, 7000)}, 0, 825, {7000, 578, 0, 7578}},
        {"0.5 rounds up", {line("sale", 1, 1)}, 0, 5000, {1, 1, 0, 2}},
        {"0.4999 rounds down", {line("sale", 1, 1)}, 0, 4999, {1, 0, 0, 1}},
        {"1.5 rounds away from zero", {line("rental", 1, 3)}, 0, 5000, {3, 2, 0, 5}},
        {"discount above the taxed lines", {line("rental", 1, 1000), line("deposit", 1, 5000)}, 1500, 825,
         {6000, 0, 0, 4500}},
        {"discount above the subtotal", {line("rental", 1, 1000), line("fee", 1, 200)}, 5000, 825, {1200, 0, 200, 0}},
        {"fees counted once and untaxed", {line("rental", 1, 10000), line("fee", 2, 1500)}, 0, 1000,
         {13000, 1000, 3000, 14000}},
        {"other kinds only in the subtotal", {line("misc", 1, 500), line("Rental", 1, 500)}, 0, 1000,
         {1000, 0, 0, 1000}},
        {"no lines", {}, 0, 825, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BillingRepository::computeTotals(c.lines, c.discount, c.rateBps), c.expected) << c.name;
}

// Checks the derived values on invoices built in memory, with no database involved.
TEST(InvoiceRecord, DeriveStatusAndBalance)
{
    // Due at 9:00, yet the cases below expect the invoice to stay on time until the day ends: the
    // time of day in the due date does not count.
    const QDateTime due = localTime(2025, 5, 10, 9, 0);
    const QDateTime beforeDue = localTime(2025, 5, 9, 12);
    const QDateTime afterDue = localTime(2025, 5, 11, 0, 0, 0);
    struct Case {
        const char* name;
        InvoiceStatus stored;
        qint64 total;
        qint64 paid;
        QDateTime now;
        InvoiceStatus expected;
    };
    // The cases fix an order of precedence. Refunded wins over everything; then a payment decides,
    // paid when it covers a total above 0 and partial otherwise; then lateness gives overdue, but
    // only if something is owed; what remains is draft if stored as draft, else sent. So a stored
    // paid or overdue is not kept when the amounts and the date no longer support it.
    const Case cases[] = {
        {"paid in full", InvoiceStatus::sent, 10000, 10000, afterDue, InvoiceStatus::paid},
        {"overpaid", InvoiceStatus::overdue, 10000, 12000, beforeDue, InvoiceStatus::paid},
        {"part paid", InvoiceStatus::sent, 10000, 1, afterDue, InvoiceStatus::partial},
        {"nothing paid before the due day", InvoiceStatus::sent, 10000, 0, beforeDue, InvoiceStatus::sent},
        {"stored overdue moves back", InvoiceStatus::overdue, 10000, 0, beforeDue, InvoiceStatus::sent},
        {"stored paid moves back", InvoiceStatus::paid, 10000, 0, beforeDue, InvoiceStatus::sent},
        {"draft stays draft", InvoiceStatus::draft, 10000, 0, beforeDue, InvoiceStatus::draft},
        {"draft past due", InvoiceStatus::draft, 10000, 0, afterDue, InvoiceStatus::overdue},
        {"23:59:58 of the due day", InvoiceStatus::sent, 10000, 0, localTime(2025, 5, 10, 23, 59, 58), InvoiceStatus::sent},
        {"23:59:59 of the due day", InvoiceStatus::sent, 10000, 0, localTime(2025, 5, 10, 23, 59, 59), InvoiceStatus::sent},
        {"one second after 23:59:59", InvoiceStatus::sent, 10000, 0, afterDue, InvoiceStatus::overdue},
        {"refunded whatever is paid", InvoiceStatus::refunded, 10000, 10000, beforeDue, InvoiceStatus::refunded},
        {"refunded when unpaid and late", InvoiceStatus::refunded, 10000, 0, afterDue, InvoiceStatus::refunded},
        {"zero total is never paid", InvoiceStatus::sent, 0, 0, beforeDue, InvoiceStatus::sent},
        {"zero total, late, owes nothing", InvoiceStatus::paid, 0, 0, afterDue, InvoiceStatus::sent},
        {"zero total draft, late", InvoiceStatus::draft, 0, 0, afterDue, InvoiceStatus::draft},
        {"zero total with a payment", InvoiceStatus::sent, 0, 500, beforeDue, InvoiceStatus::partial},
    };
    for (const Case& c : cases) {
        // Must be in place before deriveStatus is called, because lateness is judged against the
        // current time.
        ScopedFixedClock clock(c.now);
        Invoice invoice;
        invoice.status = c.stored;
        invoice.totalCents = c.total;
        invoice.paidCents = c.paid;
        invoice.dueDate = due;
        EXPECT_EQ(invoice.deriveStatus(), c.expected) << c.name;
    }

    // The status defaults to sent, so only the refunded case has to name one.
    struct Balance {
        qint64 total;
        qint64 paid;
        qint64 expected;
        InvoiceStatus stored = InvoiceStatus::sent;
    };
    // An overpaid invoice owes 0 rather than a negative amount (3000 - 10000), and a refunded one
    // owes 0 even with nothing paid.
    for (const Balance& b : {Balance{10000, 4000, 6000}, Balance{3000, 10000, 0}, Balance{0, 0, 0},
                             Balance{10000, 0, 0, InvoiceStatus::refunded}}) {
        Invoice invoice;
        invoice.status = b.stored;
        invoice.totalCents = b.total;
        invoice.paidCents = b.paid;
        EXPECT_EQ(invoice.balanceCents(), b.expected) << b.total << " - " << b.paid << " " << name(b.stored).toStdString();
    }
}

// Gives each test its own database with one customer and the clock fixed at 1 May 2025, two weeks
// before the default due date.
class BillingRepositoryTest : public ::testing::Test {
protected:
    // Fills in a valid request that tests then alter. The tax rate defaults to 0, so the total
    // equals the sum of the lines unless a test asks for tax.
    BillingRepository::NewInvoice request(const QList<DraftLine>& lines, qint64 taxRateBps = 0) const
    {
        BillingRepository::NewInvoice r;
        r.customerId = customerId;
        r.issueDate = localTime(2025, 5, 1, 10);
        r.dueDate = dueDate;
        r.lines = lines;
        r.notes = QStringLiteral("Payment due on receipt.");
        // The same number is used for every invoice unless a test replaces it; tests that create
        // several in a loop rely on duplicates being accepted.
        r.number = QStringLiteral("INV-1001");
        r.source = InvoiceSource::rental;
        r.sourceId = QStringLiteral("rental-1");
        r.taxRateBps = taxRateBps;
        return r;
    }

    // createInvoice works inside the caller's transaction, so without the commit the invoice would
    // be rolled back when txn goes out of scope.
    Invoice create(const BillingRepository::NewInvoice& r)
    {
        Transaction txn(db);
        const Invoice invoice = repo.createInvoice(r, txn);
        txn.commit();
        return invoice;
    }

    // One untaxed, undiscounted rental line of quantity 1 makes the total exactly the amount
    // passed in.
    Invoice createForTotal(qint64 totalCents) { return create(request({line("rental", 1, totalCents)})); }

    // Amounts are passed as positive numbers for refunds too; isRefund alone gives the direction.
    // An exception from addPayment passes through to the caller, which the refusal test uses.
    Payment pay(const QString& invoiceId, qint64 amount, bool isRefund = false,
                const QDateTime& paidAt = localTime(2025, 5, 2, 12))
    {
        Payment p;
        p.invoiceId = invoiceId;
        p.amountCents = amount;
        p.isRefund = isRefund;
        p.paidAt = paidAt;
        repo.addPayment(p);
        // Read back because the payment was built without an id and deletion needs the stored one.
        // The list is ordered by paidAt, so the last entry is the new payment only if no other has
        // a later date; tests that backdate payments ignore this result.
        return repo.paymentsFor(invoiceId).last();
    }

    // Reads the row afresh, since an Invoice held by a test does not follow later changes. A
    // missing id throws here, as value() is called on an empty optional.
    Invoice stored(const QString& invoiceId) { return repo.byId(invoiceId).value(); }

    // Declaration order matters from here on: db refers into temp, repo is built on db, and the
    // customer is seeded through db, so each member must come after those it uses.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    BillingRepository repo{db};
    QString customerId = seedCustomer(db).id;
    QDateTime dueDate = localTime(2025, 5, 15, 17);
    ScopedFixedClock clock{localTime(2025, 5, 1, 10)};
};

TEST_F(BillingRepositoryTest, CreateInvoiceStoresItAsSentWithItsLinesInOrder)
{
    ScopedFixedClock later(localTime(2025, 6, 1, 9)); // already past due: still stored as sent
    // The lines are sorted neither by description, price nor kind, so reading them back in this
    // order shows that the order given is kept.
    const QList<DraftLine> lines{line("rental", 3, 2500, "Tent"), line("deposit", 1, 5000, "Deposit"),
                                 line("rental", 1, 100, "A stake")};
    BillingRepository::NewInvoice r = request(lines, 825);
    r.discountCents = 500;
    const Invoice invoice = create(r);

    EXPECT_EQ(invoice.status, InvoiceStatus::sent);
    EXPECT_EQ(invoice.paidCents, 0);
    EXPECT_EQ(invoice.subtotalCents, 12600);
    EXPECT_EQ(invoice.taxCents, 586); // (7600 taxed - 500) × 8.25 % = 585.75
    // 12600 + 586 - 500.
    EXPECT_EQ(invoice.totalCents, 12686);
    EXPECT_EQ(invoice.discountCents, 500);
    EXPECT_EQ(invoice.sourceId, QStringLiteral("rental-1"));
    EXPECT_EQ(invoice.createdAt, localTime(2025, 6, 1, 9));
    EXPECT_EQ(repo.byId(invoice.id), invoice);

    // Copied back into DraftLine so the stored lines can be compared directly with the ones
    // requested, which carry no invoice id.
    QList<DraftLine> read;
    for (const InvoiceLine& l : repo.linesFor(invoice.id)) {
        EXPECT_EQ(l.invoiceId, invoice.id);
        read << DraftLine{l.description, l.quantity, l.unitPriceCents, l.kind};
    }
    EXPECT_EQ(read, lines);
}

// An invoice and its lines must be stored together or not at all.
TEST_F(BillingRepositoryTest, CreateInvoiceGoesWithItsTransaction)
{
    {
        Transaction txn(db);
        repo.createInvoice(request({line("rental", 1, 1000), line("deposit", 1, 500)}), txn);
        // Counted through the open transaction, which proves the lines were written before the
        // rollback removes them; otherwise the zero counts below would prove nothing.
        EXPECT_EQ(countRows(txn, QStringLiteral("invoice_lines")), 2);
    } // rolled back
    EXPECT_EQ(countRows(db, QStringLiteral("invoices")), 0);
    EXPECT_EQ(countRows(db, QStringLiteral("invoice_lines")), 0);

    BillingRepository::NewInvoice orphan = request({line("rental", 1, 1000)});
    // A customer id with no matching row has to fail in the database rather than leave an invoice
    // that belongs to nobody.
    orphan.customerId = QStringLiteral("no-such-customer");
    Transaction txn(db);
    EXPECT_THROW(repo.createInvoice(orphan, txn), DatabaseError);
}

// Follows one invoice through paid, partial, paid and sent, checking after each step that the
// repository has updated the stored row itself; the test never calls recompute.
TEST_F(BillingRepositoryTest, PaymentsRefundsAndDeletionsDriveTheStoredStatus)
{
    const Invoice invoice = createForTotal(10000);

    const Payment full = pay(invoice.id, 10000);
    EXPECT_EQ(stored(invoice.id).status, InvoiceStatus::paid);
    EXPECT_EQ(stored(invoice.id).paidCents, 10000);

    // A refund lowers the paid amount instead of adding to it: 10000 - 4000 = 6000, which no
    // longer covers the total.
    const Payment refund = pay(invoice.id, 4000, true);
    EXPECT_EQ(stored(invoice.id).status, InvoiceStatus::partial);
    EXPECT_EQ(stored(invoice.id).paidCents, 6000);

    // The refund was paid out of this payment: it cannot go first.
    EXPECT_THROW(repo.deletePayment(full.id, invoice.id), RefusedChange);
    // The refusal must leave both rows and the amount alone. Removing the 10000 alone would have
    // left -4000 paid.
    EXPECT_EQ(repo.paymentsFor(invoice.id).size(), 2);
    EXPECT_EQ(stored(invoice.id).paidCents, 6000);

    // Refund first, then payment, is the order that works, because the paid amount never drops
    // below 0 on the way.
    repo.deletePayment(refund.id, invoice.id);
    EXPECT_EQ(stored(invoice.id).paidCents, 10000);
    EXPECT_EQ(stored(invoice.id).status, InvoiceStatus::paid);

    repo.deletePayment(full.id, invoice.id);
    EXPECT_TRUE(repo.paymentsFor(invoice.id).isEmpty());
    EXPECT_EQ(stored(invoice.id).status, InvoiceStatus::sent);
    EXPECT_EQ(stored(invoice.id).totalCents, 10000);
}

// Runs the status rules through the database: setStatus plants a stored status, recompute replaces
// it with the derived one. The due date is 15 May at 17:00, so the invoice turns overdue at
// midnight on the 16th.
TEST_F(BillingRepositoryTest, RecomputeWithoutPaymentsKeepsDraftAndFollowsTheDueDay)
{
    struct Case {
        InvoiceStatus stored;
        QDateTime now;
        InvoiceStatus expected;
    };
    const Case cases[] = {
        {InvoiceStatus::sent, localTime(2025, 5, 15, 23, 59, 58), InvoiceStatus::sent},
        {InvoiceStatus::sent, localTime(2025, 5, 16, 0, 0, 0), InvoiceStatus::overdue},
        {InvoiceStatus::overdue, localTime(2025, 5, 2), InvoiceStatus::sent},
        {InvoiceStatus::paid, localTime(2025, 5, 2), InvoiceStatus::sent},
        {InvoiceStatus::draft, localTime(2025, 5, 2), InvoiceStatus::draft},
        {InvoiceStatus::draft, localTime(2025, 5, 20), InvoiceStatus::overdue},
        {InvoiceStatus::refunded, localTime(2025, 5, 20), InvoiceStatus::refunded},
    };
    for (const Case& c : cases) {
        const Invoice invoice = createForTotal(2500);
        repo.setStatus(invoice.id, c.stored);
        // Set after the invoice is created, so only recompute and the read-back see this time.
        ScopedFixedClock now(c.now);
        repo.recompute(invoice.id);
        EXPECT_EQ(stored(invoice.id).status, c.expected)
            << name(c.stored).toStdString() << " at " << c.now.toString(Qt::ISODate).toStdString();
    }
}

// A refund may use up what is still paid, payments less earlier refunds, but not exceed it by even
// one cent.
TEST_F(BillingRepositoryTest, ARefundAboveWhatWasPaidIsRefusedAndPayingTheBalanceSettles)
{
    struct Case {
        const char* name;
        QList<std::pair<qint64, bool>> before; // amount, is a refund
        qint64 refund;
        const char* refusal; // empty when the refund is taken
    };
    // In the fourth case 3000 - 2000 leaves 1000, so 1001 is refused and the message quotes
    // USD10.00, the remainder and not the original payment. In the last, 6500 is more than either
    // payment but within their sum of 7000.
    const Case cases[] = {
        {"nothing paid", {}, 1, "A refund cannot be more than what was paid on this invoice (USD0.00)."},
        {"above the payment", {{3000, false}}, 5000, "A refund cannot be more than what was paid on this invoice (USD30.00)."},
        {"all of the payment", {{3000, false}}, 3000, ""},
        {"above what is left after a refund", {{3000, false}, {2000, true}}, 1001,
         "A refund cannot be more than what was paid on this invoice (USD10.00)."},
        {"part of two payments", {{3000, false}, {4000, false}}, 6500, ""},
    };
    for (const Case& c : cases) {
        const Invoice invoice = createForTotal(10000);
        for (const auto& [amount, isRefund] : c.before)
            pay(invoice.id, amount, isRefund);
        const Invoice before = stored(invoice.id);
        // Tests the first character: an empty string means the refund is expected to succeed.
        if (*c.refusal) {
            // Caught by hand rather than with EXPECT_THROW because the message shown to the user
            // is checked as well.
            try {
                pay(invoice.id, c.refund, true);
                ADD_FAILURE() << c.name << ": the refund was taken";
            } catch (const RefusedChange& refused) {
                EXPECT_EQ(refused.message(), QString::fromUtf8(c.refusal)) << c.name;
            }
            EXPECT_EQ(repo.paymentsFor(invoice.id).size(), c.before.size()) << c.name;
            // Compares the whole invoice with its state before the attempt, so a refusal that had
            // already changed an amount or status would show up.
            EXPECT_EQ(stored(invoice.id), before) << c.name;
        } else {
            pay(invoice.id, c.refund, true);
        }
        // Whatever happened, the balance shown is what settles the invoice.
        const qint64 balance = stored(invoice.id).balanceCents();
        // After the accepted refund of 6500 out of 7000, for example, 500 counts as paid, the
        // balance is 9500, and paying that settles the 10000.
        pay(invoice.id, balance);
        EXPECT_EQ(stored(invoice.id).deriveStatus(), InvoiceStatus::paid) << c.name;
        EXPECT_EQ(stored(invoice.id).balanceCents(), 0) << c.name;
    }
}

// Refunded is a manual state that payments do not lift: the paid amount is still updated, but the
// status stays until setStatus changes it.
TEST_F(BillingRepositoryTest, RefundedStaysRefundedUntilSetBackToSent)
{
    const Invoice invoice = createForTotal(10000);
    repo.setStatus(invoice.id, InvoiceStatus::refunded);
    pay(invoice.id, 10000);
    EXPECT_EQ(stored(invoice.id).status, InvoiceStatus::refunded);
    EXPECT_EQ(stored(invoice.id).deriveStatus(), InvoiceStatus::refunded);
    EXPECT_EQ(stored(invoice.id).paidCents, 10000);

    repo.setStatus(invoice.id, InvoiceStatus::sent);
    // The stored and derived status now disagree, sent against paid, since the full 10000 was
    // recorded while the invoice was refunded.
    const Invoice after = stored(invoice.id);
    EXPECT_EQ(after.status, InvoiceStatus::sent); // setStatus recomputes nothing
    EXPECT_EQ(after.deriveStatus(), InvoiceStatus::paid);
    EXPECT_EQ(after.totalCents, 10000);
}

// The discount equals the only line, so total and paid amount are both 0. A plain paid >= total
// test would call that paid; the status has to remain sent.
TEST_F(BillingRepositoryTest, AZeroTotalInvoiceIsNeverPaid)
{
    BillingRepository::NewInvoice r = request({line("rental", 1, 1000)});
    r.discountCents = 1000;
    const Invoice invoice = create(r);
    EXPECT_EQ(invoice.totalCents, 0);

    repo.recompute(invoice.id);
    EXPECT_EQ(stored(invoice.id).status, InvoiceStatus::sent);
    EXPECT_EQ(stored(invoice.id).balanceCents(), 0);
}

// The rate is stored with the invoice, so a recompute triggered by a payment must not pick up a
// changed profile rate.
TEST_F(BillingRepositoryTest, AnInvoiceKeepsTheTaxRateItWasIssuedAt)
{
    db.execute(QStringLiteral("UPDATE business_profile SET tax_rate_bps = 825"));
    const Invoice invoice = create(request({line("rental", 1, 7000), line("deposit", 1, 2000)}, 825));
    EXPECT_EQ(invoice.taxCents, 578);

    // The rate changes at the next sign-in; what was issued stays as it was billed.
    db.execute(QStringLiteral("UPDATE business_profile SET tax_rate_bps = 1000"));
    // The payment forces the recompute. With the profile's new rate the tax would become 700; with
    // the stored one it stays 7000 × 8.25 % = 577.5, rounded to 578.
    pay(invoice.id, 1000);
    const Invoice after = stored(invoice.id);
    EXPECT_EQ(after.taxCents, 578);
    EXPECT_EQ(after.totalCents, 9578);
    EXPECT_EQ(after.status, InvoiceStatus::partial);

    // A new invoice takes the new rate.
    EXPECT_EQ(create(request({line("rental", 1, 7000)}, 1000)).taxCents, 700);
}

TEST_F(BillingRepositoryTest, AnInvoiceWithoutAStoredRateFollowsTheCurrentOne)
{
    // As an earlier program wrote it: no rate on the invoice.
    db.execute(QStringLiteral("UPDATE business_profile SET tax_rate_bps = 825"));
    const Invoice invoice = create(request({line("rental", 1, 7000), line("deposit", 1, 2000)}, 825));
    // Has no WHERE clause because this is the only invoice in the database.
    db.execute(QStringLiteral("UPDATE invoices SET tax_rate_bps = NULL"));

    db.execute(QStringLiteral("UPDATE business_profile SET tax_rate_bps = 1000"));
    pay(invoice.id, 1000);
    // The recompute falls back to the profile's 10 % on the 7000 rental; the deposit stays
    // untaxed, giving 7000 + 2000 + 700 = 9700.
    EXPECT_EQ(stored(invoice.id).taxCents, 700);
    EXPECT_EQ(stored(invoice.id).totalCents, 9700);

    // Without a profile row the rate counts as 0.
    db.execute(QStringLiteral("DELETE FROM business_profile"));
    repo.recompute(invoice.id);
    EXPECT_EQ(stored(invoice.id).taxCents, 0);
}

TEST_F(BillingRepositoryTest, RecomputePicksUpLinesAddedLaterAndKeepsTheDiscount)
{
    db.execute(QStringLiteral("UPDATE business_profile SET tax_rate_bps = 1000"));
    BillingRepository::NewInvoice r = request({line("rental", 2, 5000)}, 1000);
    r.discountCents = 2000;
    const Invoice invoice = create(r);
    EXPECT_EQ(invoice.totalCents, 8800); // 10000 + 800 - 2000

    // The line is inserted and the invoice recomputed in one transaction, so the two changes
    // become visible together.
    Transaction txn(db);
    // Quantity is not set here; the expected fee of 1500 depends on its default being 1.
    InvoiceLine fee;
    fee.id = QStringLiteral("fee-1");
    fee.invoiceId = invoice.id;
    fee.description = QStringLiteral("Late fee");
    fee.unitPriceCents = 1500;
    fee.kind = lineKind::fee();
    txn.insert(QStringLiteral("invoice_lines"), fee.toMap());
    // Passing the transaction lets recompute see the fee line, which is not yet committed.
    repo.recompute(invoice.id, &txn);
    txn.commit();

    const Invoice after = stored(invoice.id);
    // The subtotal grows to 10000 + 1500, but tax stays at (10000 - 2000) × 10 % = 800 because the
    // fee is untaxed, so the total is 11500 + 800 - 2000 = 10300.
    EXPECT_EQ(after.subtotalCents, 11500);
    EXPECT_EQ(after.feesCents, 1500);
    EXPECT_EQ(after.discountCents, 2000);
    EXPECT_EQ(after.totalCents, 10300);
}

// Recomputing an unknown id does nothing, and lookups return an empty result, so callers need not
// check first that the invoice exists.
TEST_F(BillingRepositoryTest, MissingInvoicesAreNoError)
{
    EXPECT_NO_THROW(repo.recompute(QStringLiteral("missing")));
    EXPECT_EQ(repo.byId(QStringLiteral("missing")), std::nullopt);
    EXPECT_TRUE(repo.linesFor(QStringLiteral("missing")).isEmpty());
}

TEST_F(BillingRepositoryTest, PaymentsComeOldestFirstAndKeepTheirValues)
{
    const Invoice invoice = createForTotal(90000);
    // Entered out of date order so that sorting by paidAt differs from insertion order. The refund
    // of 200 is dated when only 100 had been paid, yet is accepted: the limit looks at the
    // recorded sum of 400, not at dates.
    pay(invoice.id, 300, false, localTime(2025, 5, 3));
    pay(invoice.id, 100, false, localTime(2025, 5, 1));
    pay(invoice.id, 200, true, localTime(2025, 5, 2));

    QList<qint64> amounts;
    for (const Payment& p : repo.paymentsFor(invoice.id)) {
        EXPECT_FALSE(p.id.isEmpty());
        amounts << p.amountCents;
    }
    // The refund comes back as a positive 200; code that adds up payments must look at isRefund.
    EXPECT_EQ(amounts, QList<qint64>({100, 200, 300}));
    EXPECT_TRUE(repo.paymentsFor(invoice.id).at(1).isRefund);
}

TEST_F(BillingRepositoryTest, AllIsNewestFirstAndFiltersOnTheStoredStatus)
{
    // Lets number and issue date vary while everything else stays equal, so the order can only
    // come from those or from the order of creation.
    auto make = [&](const QString& number, const QDateTime& issued) {
        BillingRepository::NewInvoice r = request({line("rental", 1, 1000)});
        r.number = number;
        r.issueDate = issued;
        return create(r);
    };
    make(QStringLiteral("INV-1001"), localTime(2025, 5, 1));
    const Invoice b = make(QStringLiteral("INV-1002"), localTime(2025, 5, 3));
    make(QStringLiteral("INV-1003"), localTime(2025, 5, 3));
    // Paying in full turns the stored status to paid, which the filter below relies on.
    pay(b.id, 1000);

    QStringList numbers;
    for (const Invoice& i : repo.all())
        numbers << i.number;
    // INV-1002 and INV-1003 share an issue date, so this also fixes the tie: the one created
    // later, with the higher number, comes first.
    EXPECT_EQ(numbers, QStringList({"INV-1003", "INV-1002", "INV-1001"}));
    ASSERT_EQ(repo.all(InvoiceStatus::paid).size(), 1);
    EXPECT_EQ(repo.all(InvoiceStatus::paid).first().number, QStringLiteral("INV-1002"));
    EXPECT_TRUE(repo.all(InvoiceStatus::overdue).isEmpty());
}

TEST_F(BillingRepositoryTest, UnpaidTotalCountsWhatIsOwed)
{
    // With no invoices the sum must be 0, not an error or an empty value.
    EXPECT_EQ(repo.unpaidTotalCents(), 0);

    struct Case {
        const char* name;
        QList<InvoiceSeed> invoices;
        qint64 expected;
    };
    // All these invoices belong to one customer, so an overpayment offsets the others: 10000 -
    // 2500 = 7500. Drafts count as owed, refunded invoices do not, and the result stops at 0.
    const Case cases[] = {
        {"open statuses",
         {{10000, 4000, InvoiceStatus::sent},
          {3000, 1000, InvoiceStatus::partial},
          {500, 0, InvoiceStatus::overdue},
          {700, 0, InvoiceStatus::draft}},
         6000 + 2000 + 500 + 700},
        {"paid and refunded left out", {{8000, 8000, InvoiceStatus::paid}, {9000, 0, InvoiceStatus::refunded}}, 0},
        // What is owed decides, not a stored status that disagrees with the amounts.
        {"stored paid but nothing paid", {{8000, 0, InvoiceStatus::paid}}, 8000},
        {"overpaid under a counted status lowers the sum",
         {{10000, 0, InvoiceStatus::sent}, {0, 2500, InvoiceStatus::partial}},
         7500},
        {"never negative", {{0, 2500, InvoiceStatus::partial}}, 0},
    };
    for (const Case& c : cases) {
        // Clears the previous case, whose debts or credit would otherwise be added to this one for
        // the same customer.
        db.execute(QStringLiteral("DELETE FROM invoices"));
        for (const InvoiceSeed& seed : c.invoices)
            seedInvoice(db, customerId, seed);
        EXPECT_EQ(repo.unpaidTotalCents(), c.expected) << c.name;
    }
}

// Ties the overall figure to the per-customer balances of CustomerRepository, so a change to one
// calculation must be matched in the other.
TEST_F(BillingRepositoryTest, UnpaidTotalIsWhatTheCustomersOweTogether)
{
    // Each customer's invoices as (total, paid, stored status); credit offsets only its own
    // customer's invoices, never another customer's debt.
    struct Case {
        const char* name;
        QList<InvoiceSeed> invoices;
        qint64 owes;
    };
    // The floor at 0 applies per customer before summing. The debts add up to 6000 + 1000 + 700 +
    // 1200 = 8900; pooling all invoices first would let the spare credits of 5000 and 2500 lower
    // that to 1400. Invoices stored as paid must be included, since their overpayment is where
    // credit comes from.
    const Case customers[] = {
        {"owes", {{10000, 4000, InvoiceStatus::partial}}, 6000},
        {"credit above the debt", {{3000, 10000, InvoiceStatus::paid}, {2000, 0, InvoiceStatus::sent}}, 0},
        {"credit below the debt", {{3000, 4000, InvoiceStatus::paid}, {2000, 0, InvoiceStatus::sent}}, 1000},
        {"credit alone", {{0, 2500, InvoiceStatus::partial}}, 0},
        {"refunded overpayment is no credit", {{3000, 9000, InvoiceStatus::refunded}, {700, 0, InvoiceStatus::draft}}, 700},
        {"two open, one paid", {{500, 0, InvoiceStatus::sent}, {800, 100, InvoiceStatus::partial}, {900, 900, InvoiceStatus::paid}}, 1200},
    };
    CustomerRepository repository(db);
    qint64 sum = 0;
    for (const Case& c : customers) {
        const QString id = seedCustomer(db, QString::fromUtf8(c.name)).id;
        for (const InvoiceSeed& seed : c.invoices)
            seedInvoice(db, id, seed);
        EXPECT_EQ(repository.outstandingBalanceCents(id), c.owes) << c.name;
        sum += c.owes;
    }
    // Customers accumulate over the loop, so this covers all of them at once; the fixture's own
    // customer has no invoices and adds nothing.
    EXPECT_EQ(repo.unpaidTotalCents(), sum);
}

} // namespace

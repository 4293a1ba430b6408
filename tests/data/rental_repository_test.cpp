/*
 * Takes rentals through check-out, return, cancellation and extension, and checks what each step
 * leaves in the rental, invoice, payment, item and history rows. All repositories in the fixture
 * share one temporary database, and a fixed clock makes times comparable for equality. Tests
 * either check out the request from alphaAndBeta() or seed a rental directly, which then has no
 * invoice. A Rental held by a test is a copy from the time of the call, so later states are read
 * again through the repositories. A test that checks out repeatedly has to free the items between
 * rounds.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/models/business_profile.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Stands between the item name and the rate in an invoice line's description.
const QString kDash = QStringLiteral(" \u2014 ");

QStringList describe(const QList<InvoiceLine>& lines)
{
    // Gives "description|quantity|unit price|kind", for example "Refundable
    // deposit|1|5000|deposit". The values are filled in one after another, so a description that
    // held a marker such as %2 would be changed by the next one.
    QStringList out;
    for (const InvoiceLine& l : lines)
        out << QStringLiteral("%1|%2|%3|%4").arg(l.description).arg(l.quantity).arg(l.unitPriceCents).arg(l.kind);
    return out;
}

class RentalRepositoryTest : public ::testing::Test {
protected:
    // Members are initialised in the order written, and each needs those above it: db needs temp,
    // the repositories need db, repo needs the other three, and the seeded rows need the open
    // database.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
    RentalRepository repo{db, inventory, billing, settings};

    // Time stands still at this moment, so the tests can compare stored times with Clock::now()
    // exactly.
    ScopedFixedClock clock{localTime(2025, 5, 3, 10, 0)};
    Customer customer = seedCustomer(db, QStringLiteral("Ann Lee"));
    InventoryItem alpha = seedItem(db, QStringLiteral("Alpha"));
    // Two units: units are counted, so renting two takes both.
    InventoryItem beta = withUnits(seedItem(db, QStringLiteral("Beta")), 2);

    // Changes both the stored row and the copy in hand, so that the returned item matches the
    // database.
    InventoryItem withUnits(InventoryItem item, qint64 units)
    {
        db.update(QStringLiteral("inventory_items"), {{QStringLiteral("quantity"), units}}, QStringLiteral("id = ?"), {item.id});
        item.quantity = units;
        return item;
    }

    // Alpha and Beta back on the shelf, to be rented again by the next case: units out are
    // counted from the rentals still active, so those end too.
    void restock()
    {
        // Invoices, payments and history rows of earlier rounds stay. Tests that call this look at
        // the invoice of their own rental and at the last history row.
        db.execute(QStringLiteral("UPDATE rentals SET status = 'completed' WHERE status = 'active'"));
        db.execute(QStringLiteral("UPDATE inventory_items SET status = 'available'"));
    }

    // Alpha once at 1500 and Beta twice at 1000, per day, for 3 days with a 5000 deposit.
    CheckoutRequest alphaAndBeta() const
    {
        // The rent is 3 x 1500 = 4500 for Alpha and 3 x 2 x 1000 = 6000 for Beta, 10500 in all.
        // With the deposit of 5000 the bill is 15500, the figure many expectations below start
        // from.
        CheckoutRequest r;
        r.customerId = customer.id;
        r.lines = {{alpha.id, alpha.name, 1, 1500, RateUnit::day}, {beta.id, beta.name, 2, 1000, RateUnit::day}};
        // One hour before the fixed clock, so a stored start can be told from the time of the
        // check-out.
        r.startDate = localTime(2025, 5, 3, 9, 0);
        r.dueDate = localTime(2025, 5, 6, 17, 0);
        r.units = 3;
        r.depositCents = 5000;
        r.conditionOut = QStringLiteral("Clean");
        return r;
    }

    // "from>to: reason" for every history row of the item, oldest first.
    QStringList historyOf(const QString& itemId)
    {
        // Ordered by rowid and not by time, because rows written under the fixed clock can carry
        // the same time.
        QStringList out;
        for (const Row& row : db.rawQuery(QStringLiteral("SELECT from_status, to_status, reason FROM item_status_history "
                                                         "WHERE item_id = ? ORDER BY rowid"), {itemId}))
            out << row.value(QStringLiteral("from_status")).toString() + QLatin1Char('>')
                    + row.value(QStringLiteral("to_status")).toString() + QStringLiteral(": ")
                    + row.value(QStringLiteral("reason")).toString();
        return out;
    }

    // The item must be stored, since the result of byId is used without a test for empty.
    ItemStatus statusOf(const InventoryItem& item) { return inventory.byId(item.id)->status; }

    // Only for rentals that have an invoice: both the id and the invoice found by it are used
    // without a test for empty.
    Invoice invoiceOf(const Rental& rental) { return *billing.byId(*rental.invoiceId); }
};

TEST_F(RentalRepositoryTest, CheckoutBillsEveryItemAndTheDeposit)
{
    // The terms are saved before the check-out, because that is when they are put into the
    // invoice's notes.
    BusinessProfile profile = settings.get();
    profile.invoiceTerms = QStringLiteral("Net 7");
    settings.save(profile);

    const Rental rental = repo.checkout(alphaAndBeta());

    const Invoice invoice = invoiceOf(rental);
    // The billed quantity is units times pieces: Beta has 3 days x 2 = 6 at 1000. The deposit is a
    // line of its own, with its own kind.
    EXPECT_EQ(describe(billing.linesFor(invoice.id)),
              QStringList({"Alpha" + kDash + "per day x3|3|1500|rental", "Beta" + kDash + "per day x3 (qty 2)|6|1000|rental",
                           "Refundable deposit|1|5000|deposit"}));
    EXPECT_EQ(invoice.number, QStringLiteral("INV-1001"));
    EXPECT_EQ(invoice.customerId, customer.id);
    EXPECT_EQ(invoice.source, InvoiceSource::rental);
    EXPECT_EQ(invoice.sourceId, rental.id);
    // Subtotal and total both include the deposit, and they are equal because no discount or tax
    // applies here.
    EXPECT_EQ(invoice.subtotalCents, 15500);
    EXPECT_EQ(invoice.totalCents, 15500);
    EXPECT_EQ(invoice.paidCents, 0);
    EXPECT_EQ(invoice.status, InvoiceStatus::sent);
    EXPECT_EQ(invoice.issueDate, Clock::now());
    EXPECT_EQ(invoice.dueDate, localTime(2025, 5, 6, 17, 0));
    EXPECT_EQ(invoice.notes, QStringLiteral("Net 7"));
    EXPECT_TRUE(billing.paymentsFor(invoice.id).isEmpty());

    // Read again from the database, so the equality below shows that checkout returned the rental
    // as it was stored.
    const auto details = repo.details(rental.id);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->rental, rental);
    EXPECT_EQ(rental.status, RentalStatus::active);
    EXPECT_EQ(rental.startDate, localTime(2025, 5, 3, 9, 0));
    EXPECT_EQ(rental.depositCents, 5000);
    EXPECT_EQ(rental.conditionOut, QStringLiteral("Clean"));
    EXPECT_EQ(details->customerName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(details->invoice, invoice);
    // An assertion, because the lines below index into the list. The items are expected in the
    // order of the request.
    ASSERT_EQ(details->items.size(), 2);
    EXPECT_EQ(details->items[0].itemId, alpha.id);
    EXPECT_EQ(details->items[1].itemName, QStringLiteral("Beta"));
    EXPECT_EQ(details->items[1].quantity, 2);
    EXPECT_EQ(details->items[1].rateCents, 1000);
    for (const RentalItem& item : details->items)
        EXPECT_EQ(item.units, 3);

    // Exactly one history row for each item, also for Beta, of which two pieces went out.
    for (const InventoryItem& item : {alpha, beta}) {
        EXPECT_EQ(statusOf(item), ItemStatus::rented);
        EXPECT_EQ(historyOf(item.id), QStringList{"available>rented: Rental " + rental.id});
    }
}

TEST_F(RentalRepositoryTest, UnitsBelowOneAreBilledAsOne)
{
    for (const qint64 units : {0, -2}) {
        // The round before left both items rented, so without this the second check-out would find
        // nothing to rent.
        restock();
        CheckoutRequest request = alphaAndBeta();
        request.units = units;
        const Rental rental = repo.checkout(request);
        const QList<InvoiceLine> lines = billing.linesFor(*rental.invoiceId);
        ASSERT_EQ(lines.size(), 3) << units;
        EXPECT_EQ(lines[0].description, "Alpha" + kDash + "per day x1") << units;
        // One unit x 2 pieces = 2. A count of -2 taken as given would have made it -4.
        EXPECT_EQ(lines[1].quantity, 2) << units;
        // The raised count is also what the rental's own items keep, not only what the invoice
        // shows.
        for (const RentalItem& item : repo.itemsFor(rental.id))
            EXPECT_EQ(item.units, 1) << units;
    }
}

TEST_F(RentalRepositoryTest, NoDepositLineWithoutAPositiveDeposit)
{
    for (const qint64 deposit : {0, -500}) {
        restock();
        CheckoutRequest request = alphaAndBeta();
        request.depositCents = deposit;
        const Rental rental = repo.checkout(request);
        const QList<InvoiceLine> lines = billing.linesFor(*rental.invoiceId);
        EXPECT_EQ(lines.size(), 2) << deposit;
        // 15500 - 5000 = 10500 in both rounds: a deposit of -500 does not lower the bill to 10000.
        EXPECT_EQ(invoiceOf(rental).totalCents, 10500) << deposit;
        // The rental keeps the deposit as it was given, even the negative one.
        EXPECT_EQ(repo.details(rental.id)->rental.depositCents, deposit);
    }
}

TEST_F(RentalRepositoryTest, PaidAtCheckoutRecordsTheWholeTotalInCash)
{
    struct Case {
        const char* name;
        qint64 discountCents;
        qint64 expectedTotal;
        InvoiceStatus expectedStatus;
    };
    // A discount of 20000 on 15500 stops at a total of 0 instead of going to -4500. A payment of 0
    // is still recorded, but it does not make the invoice paid, so the status stays sent.
    const Case cases[] = {
        {"total above zero", 0, 15500, InvoiceStatus::paid},
        {"discount swallows the total", 20000, 0, InvoiceStatus::sent},
    };
    for (const Case& c : cases) {
        restock();
        CheckoutRequest request = alphaAndBeta();
        request.discountCents = c.discountCents;
        request.paidNow = true;
        const Rental rental = repo.checkout(request);

        const Invoice invoice = invoiceOf(rental);
        EXPECT_EQ(invoice.totalCents, c.expectedTotal) << c.name;
        EXPECT_EQ(invoice.paidCents, c.expectedTotal) << c.name;
        EXPECT_EQ(invoice.status, c.expectedStatus) << c.name;
        const QList<Payment> payments = billing.paymentsFor(invoice.id);
        ASSERT_EQ(payments.size(), 1) << c.name;
        EXPECT_EQ(payments[0].amountCents, c.expectedTotal) << c.name;
        EXPECT_EQ(payments[0].method, PaymentMethod::cash) << c.name;
        EXPECT_EQ(payments[0].note, QStringLiteral("Paid at checkout")) << c.name;
        EXPECT_EQ(payments[0].paidAt, Clock::now()) << c.name;
        EXPECT_FALSE(payments[0].isRefund) << c.name;
    }
}

TEST_F(RentalRepositoryTest, ReturnAddsTheLateFeeAndRefundsTheDeposit)
{
    CheckoutRequest request = alphaAndBeta();
    request.paidNow = true;
    const Rental rental = repo.checkout(request);

    // Replaces the fixture's time until the end of the test: the afternoon after the due day, so
    // the rental comes back 22 hours late.
    ScopedFixedClock returnTime(localTime(2025, 5, 7, 15, 0));
    // The request gives the amounts: a late fee of 1000 and a deposit refund of 5000. The last
    // value says that the items do not go to repair.
    repo.completeReturn({rental.id, QStringLiteral("Scratched lid"), 1000, 0, 5000, false});

    const Invoice invoice = invoiceOf(rental);
    const QList<InvoiceLine> lines = billing.linesFor(invoice.id);
    ASSERT_EQ(lines.size(), 5);
    // The first three lines come from the check-out, so mid(3) leaves what the return added.
    EXPECT_EQ(describe(lines.mid(3)), (QStringList{"Late return fee|1|1000|fee", "Deposit refund|1|-5000|deposit"}));
    const QList<Payment> payments = billing.paymentsFor(invoice.id);
    ASSERT_EQ(payments.size(), 2);
    EXPECT_EQ(payments[1].note, QStringLiteral("Deposit refund"));
    // The refund is -5000 as an invoice line but 5000 as a payment, where isRefund gives the
    // direction.
    EXPECT_EQ(payments[1].amountCents, 5000);
    EXPECT_EQ(payments[1].method, PaymentMethod::cash);
    EXPECT_TRUE(payments[1].isRefund);
    // The refunded deposit leaves the bill: only the late fee is owed.
    EXPECT_EQ(invoice.totalCents, 11500);
    // The total is 15500 + 1000 - 5000 = 11500 and the amount paid is 15500 - 5000 = 10500, which
    // leaves the 1000 of the fee.
    EXPECT_EQ(invoice.feesCents, 1000);
    EXPECT_EQ(invoice.paidCents, 10500);
    EXPECT_EQ(invoice.status, InvoiceStatus::partial);
    // The stored status must be the one that the invoice's amounts lead to.
    EXPECT_EQ(invoice.deriveStatus(), InvoiceStatus::partial);
    EXPECT_EQ(invoice.balanceCents(), 1000);

    // rental still holds the state at check-out and serves below to show that the return left the
    // outgoing condition and the due date alone.
    const Rental closed = repo.details(rental.id)->rental;
    EXPECT_EQ(closed.status, RentalStatus::completed);
    EXPECT_EQ(closed.returnedAt, localTime(2025, 5, 7, 15, 0));
    EXPECT_EQ(closed.conditionIn, QStringLiteral("Scratched lid"));
    EXPECT_EQ(closed.depositRefundedCents, 5000);
    EXPECT_EQ(closed.conditionOut, rental.conditionOut);
    EXPECT_EQ(closed.dueDate, rental.dueDate);
}

TEST_F(RentalRepositoryTest, ReturnPutsItemsBackOrSendsThemToRepair)
{
    // false has to come first: that return makes the items available for the second check-out,
    // while the one with true leaves them unavailable.
    for (const bool toRepair : {false, true}) {
        const Rental rental = repo.checkout(alphaAndBeta());
        repo.completeReturn({rental.id, QString(), 0, 0, 0, toRepair});
        const ItemStatus expected = toRepair ? ItemStatus::unavailable : ItemStatus::available;
        for (const InventoryItem& item : {alpha, beta}) {
            EXPECT_EQ(statusOf(item), expected) << toRepair;
            // The history grows with each round, so only its last row belongs to this return.
            EXPECT_EQ(historyOf(item.id).last(), "rented>" + name(expected) + ": Return of rental " + rental.id);
        }
        // No fee, no refund: the invoice gains neither lines nor payments.
        EXPECT_EQ(billing.linesFor(*rental.invoiceId).size(), 3);
        EXPECT_TRUE(billing.paymentsFor(*rental.invoiceId).isEmpty());
    }
}

TEST_F(RentalRepositoryTest, ReturnWithoutInvoiceKeepsOnlyTheRefundOnTheRental)
{
    // A seeded rental has no invoice. The deposit is written straight into the row, so that there
    // is something to refund.
    const Rental rental = seedRental(db, customer.id);
    seedRentalLine(db, rental.id, alpha.id);
    db.update(QStringLiteral("rentals"), {{QStringLiteral("deposit_cents"), 3000}}, QStringLiteral("id = ?"), {rental.id});

    // The charges have no invoice to go on, so they leave neither lines nor payments. The rental
    // is closed all the same and keeps the refund of 3000.
    repo.completeReturn({rental.id, QStringLiteral("Fine"), 1000, 2000, 3000, false});

    EXPECT_EQ(countRows(db, QStringLiteral("invoice_lines")), 0);
    EXPECT_EQ(countRows(db, QStringLiteral("payments")), 0);
    const Rental closed = repo.details(rental.id)->rental;
    EXPECT_EQ(closed.status, RentalStatus::completed);
    EXPECT_EQ(closed.depositRefundedCents, 3000);
}

TEST_F(RentalRepositoryTest, AReturnAfterTheTaxRateChangedKeepsTheRateOfCheckOut)
{
    BusinessProfile profile = settings.get();
    // The rate is in hundredths of a percent: 10500 x 700 / 10000 = 735. The deposit is not taxed,
    // or the tax would be 15500 x 7 % = 1085.
    profile.taxRateBps = 700;
    settings.save(profile);
    CheckoutRequest request = alphaAndBeta();
    request.paidNow = true;
    const Rental rental = repo.checkout(request);
    const Invoice issued = invoiceOf(rental);
    EXPECT_EQ(issued.taxCents, 735); // 10500 of rent at 7 %

    // The account's new rate arrives with the next sign-in.
    profile.taxRateBps = 825;
    // Saved before the return, so the return runs while the settings hold a rate that differs from
    // the invoice's.
    settings.save(profile);
    repo.completeReturn({rental.id, QString(), 1000, 0, 5000, false});

    // Paid at check-out were 15500 + 735 = 16235. The return makes the total 12235 and the amount
    // paid 11235, so 1000 stays open. At the new rate the tax would be 866 and the customer would
    // owe 131 more.
    const Invoice returned = invoiceOf(rental);
    EXPECT_EQ(returned.taxCents, 735);
    // Paid in full at check-out, the deposit back: the late fee alone is owed, no new tax.
    EXPECT_EQ(returned.balanceCents(), 1000);
    // A rental checked out now is taxed at the new rate.
    restock();
    EXPECT_EQ(invoiceOf(repo.checkout(alphaAndBeta())).taxCents, 866); // 10500 at 8.25 % = 866.25
}

TEST_F(RentalRepositoryTest, CancelRefundsWhatWasPaidAndMarksTheInvoiceRefunded)
{
    struct Case {
        const char* name;
        qint64 paid; // the total is 15500
        qint64 refunded;
    };
    const Case cases[] = {
        {"paid in full", 15500, 15500},
        {"part paid", 4000, 4000},
        {"part paid, part refunded", 4000, 1000},
        {"unpaid", 0, 0},
    };
    for (const Case& c : cases) {
        restock();
        const Rental rental = repo.checkout(alphaAndBeta());
        // The payment goes in before the refund, and an amount of 0 adds no payment at all.
        for (const auto& [amount, isRefund] : {std::pair{c.paid, false}, std::pair{c.refunded, true}}) {
            if (amount == 0)
                continue;
            Payment payment;
            payment.invoiceId = *rental.invoiceId;
            payment.amountCents = amount;
            payment.isRefund = isRefund;
            payment.paidAt = Clock::now();
            billing.addPayment(payment);
        }
        // Counted before the cancellation, so that the payments it adds can be told from those
        // made above.
        const int paymentsBefore = int(billing.paymentsFor(*rental.invoiceId).size());

        repo.cancel(rental.id);

        EXPECT_EQ(repo.details(rental.id)->rental.status, RentalStatus::cancelled) << c.name;
        const Invoice invoice = invoiceOf(rental);
        EXPECT_EQ(invoice.status, InvoiceStatus::refunded) << c.name;
        EXPECT_EQ(invoice.deriveStatus(), InvoiceStatus::refunded) << c.name;
        EXPECT_EQ(invoice.paidCents, 0) << c.name;
        EXPECT_EQ(invoice.totalCents, 15500) << c.name;
        // The total stays as billed and nothing counts as paid, so the balance of 0 comes from the
        // refunded status and not from the difference of the two.
        EXPECT_EQ(invoice.balanceCents(), 0) << c.name;
        const QList<Payment> payments = billing.paymentsFor(invoice.id);
        // With 4000 paid and 1000 given back earlier, 3000 is still held, and the cancellation
        // must add one refund of that amount. When nothing is held, it adds no payment.
        const qint64 stillPaid = c.paid - c.refunded;
        ASSERT_EQ(payments.size(), paymentsBefore + (stillPaid > 0 ? 1 : 0)) << c.name;
        if (stillPaid > 0) {
            const Payment& refund = payments.last();
            EXPECT_TRUE(refund.isRefund) << c.name;
            EXPECT_EQ(refund.amountCents, stillPaid) << c.name;
            EXPECT_EQ(refund.method, PaymentMethod::cash) << c.name;
            EXPECT_EQ(refund.note, QStringLiteral("Refund on cancellation")) << c.name;
        }
        // This sum covers the invoices of the earlier rounds too, so every cancelled invoice has
        // to stay out of it.
        EXPECT_EQ(billing.unpaidTotalCents(), 0) << c.name;
        // The fixed clock puts the payments of all rounds in this one month, and none of them may
        // remain as rental revenue.
        EXPECT_EQ(billing.monthlyRevenue(Clock::now().date(), 1).first().rentalCents, 0) << c.name;
        for (const InventoryItem& item : {alpha, beta}) {
            EXPECT_EQ(statusOf(item), ItemStatus::available) << c.name;
            EXPECT_EQ(historyOf(item.id).last(), "rented>available: Rental " + rental.id + " cancelled") << c.name;
        }
    }
}

TEST_F(RentalRepositoryTest, ExtendingTheDueDateTouchesOnlyTheRental)
{
    const Rental rental = repo.checkout(alphaAndBeta());
    const Invoice before = invoiceOf(rental);
    const QStringList linesBefore = describe(billing.linesFor(before.id));

    repo.extendDueDate(rental.id, localTime(2025, 5, 10, 17, 0));

    // A copy with only the due date changed, so any other field that the call touched makes the
    // comparison fail. The invoice keeps its old due date as well.
    Rental expected = rental;
    expected.dueDate = localTime(2025, 5, 10, 17, 0);
    EXPECT_EQ(repo.details(rental.id)->rental, expected);
    EXPECT_EQ(invoiceOf(rental), before);
    EXPECT_EQ(describe(billing.linesFor(before.id)), linesBefore);
}

TEST_F(RentalRepositoryTest, DetailsOfUnknownAndOfARentalWithoutInvoice)
{
    // An unknown id gives an empty result, not an exception.
    EXPECT_FALSE(repo.details(QStringLiteral("no-such-rental")).has_value());

    const Rental rental = seedRental(db, customer.id);
    const RentalItem line = seedRentalLine(db, rental.id, alpha.id);
    const auto details = repo.details(rental.id);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->rental, rental);
    EXPECT_EQ(details->items, QList<RentalItem>{line});
    EXPECT_EQ(details->customerName, QStringLiteral("Ann Lee"));
    EXPECT_FALSE(details->invoice.has_value());
}

TEST_F(RentalRepositoryTest, AllIsOrderedByDueDateAndFiltersByStatus)
{
    // Entered in the order 9, 4, 6, 5, so a listing in order of entry would not pass. Each rental
    // has its own due day, and the statuses are mixed so that the filters leave a part of the
    // list.
    const Rental may9 = seedRental(db, customer.id, localTime(2025, 5, 9), RentalStatus::completed);
    const Rental may4 = seedRental(db, customer.id, localTime(2025, 5, 4), RentalStatus::active);
    const Rental may6 = seedRental(db, customer.id, localTime(2025, 5, 6), RentalStatus::cancelled);
    const Rental may5 = seedRental(db, customer.id, localTime(2025, 5, 5), RentalStatus::active);

    auto ids = [](const QList<Rental>& rentals) {
        QStringList out;
        for (const Rental& r : rentals)
            out << r.id;
        return out;
    };
    EXPECT_EQ(ids(repo.all()), QStringList({may4.id, may5.id, may6.id, may9.id}));
    EXPECT_EQ(ids(repo.all(RentalStatus::active)), QStringList({may4.id, may5.id}));
    EXPECT_EQ(ids(repo.all(RentalStatus::completed)), QStringList{may9.id});

    // Rentals due at the same moment keep the order they were entered in (their ids are
    // random: ordered by id, five of them would come in entry order once in 120 lists).
    QStringList sameDay;
    // Due on the 7th, so the five must also stand together between the rentals of the 6th and the
    // 9th.
    for (int i = 0; i < 5; ++i)
        sameDay << seedRental(db, customer.id, localTime(2025, 5, 7), RentalStatus::active).id;
    EXPECT_EQ(ids(repo.all()), QStringList({may4.id, may5.id, may6.id}) + sameDay + QStringList{may9.id});
}

TEST_F(RentalRepositoryTest, FailedCheckoutLeavesNothingButTheUsedInvoiceNumber)
{
    struct Case {
        const char* name;
        bool unknownCustomer;
        bool unknownItem;
    };
    const Case cases[] = {
        {"customer id that names no row", true, false},
        {"item id that names no row", false, true},
    };
    // Read once before the loop and raised by one for each failed round below.
    qint64 expectedNextNumber = settings.get().nextInvoiceNumber;
    for (const Case& c : cases) {
        CheckoutRequest request = alphaAndBeta();
        request.paidNow = true;
        if (c.unknownCustomer)
            request.customerId = QStringLiteral("no-such-customer");
        if (c.unknownItem) // after Alpha, whose status change must be undone too
            request.lines[1].itemId = QStringLiteral("no-such-item");

        // The two failures come from different places: the missing item is refused by the
        // repository, the unknown customer by the database.
        if (c.unknownItem)
            EXPECT_THROW(repo.checkout(request), RefusedChange) << c.name; // found missing before anything is written
        else
            EXPECT_THROW(repo.checkout(request), DatabaseError) << c.name;

        // Whole tables are counted, which works because no check-out in this test succeeds. For
        // the same reason no restock is needed between the rounds.
        for (const char* table : {"rentals", "rental_items", "invoices", "invoice_lines", "payments", "item_status_history"})
            EXPECT_EQ(countRows(db, QString::fromLatin1(table)), 0) << c.name << " " << table;
        EXPECT_EQ(statusOf(alpha), ItemStatus::available) << c.name;
        EXPECT_EQ(statusOf(beta), ItemStatus::available) << c.name;
        // The number taken by a failed check-out is not given back, so invoice numbers can have
        // gaps.
        EXPECT_EQ(settings.get().nextInvoiceNumber, ++expectedNextNumber) << c.name;
    }
}

TEST_F(RentalRepositoryTest, ReturnAndCancelOfAnUnknownRentalChangeNothing)
{
    const Rental rental = repo.checkout(alphaAndBeta());

    // The amounts are above zero and the repair flag is set, so a return applied to the wrong
    // rental would show in the invoice lines, the payments or the item status checked below.
    EXPECT_NO_THROW(repo.completeReturn({QStringLiteral("no-such-rental"), QString(), 1000, 1000, 1000, true}));
    EXPECT_NO_THROW(repo.cancel(QStringLiteral("no-such-rental")));

    EXPECT_EQ(repo.details(rental.id)->rental, rental);
    EXPECT_EQ(billing.linesFor(*rental.invoiceId).size(), 3);
    EXPECT_EQ(countRows(db, QStringLiteral("payments")), 0);
    EXPECT_EQ(invoiceOf(rental).status, InvoiceStatus::sent);
    EXPECT_EQ(statusOf(alpha), ItemStatus::rented);
}

} // namespace

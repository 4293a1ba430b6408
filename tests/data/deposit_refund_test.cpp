// A refunded deposit leaves the bill with the money: the customer owes only what the
// rental and its fees cost, and a refund the shop never held is refused.
#include "data/repositories/refused_change.h"
#include "data/table_snapshot.h"
#include "rental_shop.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

using Shop = RentalShop;

// The tent: 4500 of rent and a 5000 deposit, 9500 in all.
TEST(DepositRefund, AfterAnyReturnTheBooksAgreeAndPayingTheBalanceSettles)
{
    // Amounts are in cents. The expected total is 9500 + lateFee + damageFee - refund and the
    // expected paid is paidBefore - refund. In the first case 9500 + 1000 - 5000 = 5500 is billed
    // and 9500 - 5000 = 4500 is paid, so 1000 is still owed and the status is partial.
    struct Case {
        const char* name;
        qint64 paidBefore; // at check-out or later, before the return
        qint64 lateFee;
        qint64 damageFee;
        qint64 refund;
        qint64 total;
        qint64 paid;
        InvoiceStatus status;
    };
    const Case cases[] = {
        {"paid, late, full refund", 9500, 1000, 0, 5000, 5500, 4500, InvoiceStatus::partial},
        {"paid, on time, full refund", 9500, 0, 0, 5000, 4500, 4500, InvoiceStatus::paid},
        {"paid, part kept for damage", 9500, 0, 0, 3000, 6500, 6500, InvoiceStatus::paid},
        {"paid, deposit kept", 9500, 0, 0, 0, 9500, 9500, InvoiceStatus::paid},
        {"part paid, all of it back", 2000, 0, 0, 2000, 7500, 0, InvoiceStatus::sent},
        {"part paid, some back, damage", 2000, 0, 500, 1000, 9000, 1000, InvoiceStatus::partial},
        {"unpaid, nothing back", 0, 0, 0, 0, 9500, 0, InvoiceStatus::sent},
        {"unpaid, both fees", 0, 1000, 700, 0, 11200, 0, InvoiceStatus::sent},
    };
    for (const Case& c : cases) {
        Shop shop;
        // rentTent(true) settles the full 9500 at once; a part payment such as 2000 is made
        // separately on the invoice of an unpaid rental.
        const Rental rental = shop.rentTent(c.paidBefore == 9500);
        if (c.paidBefore > 0 && c.paidBefore < 9500)
            shop.pay(*rental.invoiceId, c.paidBefore);
        shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), c.lateFee, c.damageFee, c.refund, false});

        const Invoice invoice = *shop.billing.byId(*rental.invoiceId);
        EXPECT_EQ(invoice.totalCents, c.total) << c.name;
        EXPECT_EQ(invoice.paidCents, c.paid) << c.name;
        EXPECT_EQ(invoice.balanceCents(), c.total - c.paid) << c.name;
        // The status follows the net amounts: nothing paid gives sent, as when 2000 is paid and
        // 2000 refunded, a part gives partial, and a zero balance gives paid.
        EXPECT_EQ(invoice.deriveStatus(), c.status) << c.name;
        EXPECT_EQ(shop.rentals.details(rental.id)->rental.depositRefundedCents, c.refund) << c.name;
        if (c.refund > 0) {
            // The refund is the last line of the bill even when the same return charges a fee, and
            // it is negative so that it lowers the total by what was handed back.
            const InvoiceLine refundLine = shop.billing.linesFor(invoice.id).last();
            EXPECT_EQ(refundLine.description, QStringLiteral("Deposit refund")) << c.name;
            EXPECT_EQ(refundLine.unitPriceCents, -c.refund) << c.name;
            EXPECT_EQ(refundLine.kind, lineKind::deposit()) << c.name;
        }
        // The invoice, the customer and the dashboard tell one story.
        EXPECT_EQ(shop.customers.outstandingBalanceCents(shop.customer.id), invoice.balanceCents()) << c.name;
        EXPECT_EQ(shop.billing.unpaidTotalCents(), invoice.balanceCents()) << c.name;

        // Three of the cases are already settled by the return and skip this payment.
        if (invoice.balanceCents() > 0)
            shop.pay(invoice.id, invoice.balanceCents());
        const Invoice settled = *shop.billing.byId(invoice.id);
        EXPECT_EQ(settled.balanceCents(), 0) << c.name;
        EXPECT_EQ(settled.deriveStatus(), InvoiceStatus::paid) << c.name;
        EXPECT_EQ(shop.customers.outstandingBalanceCents(shop.customer.id), 0) << c.name;
        EXPECT_EQ(shop.billing.unpaidTotalCents(), 0) << c.name;
    }
}

TEST(DepositRefund, TheCustomerNoLongerOwesTheDepositTheyGotBack)
{
    Shop shop;
    const Rental rental = shop.rentTent(true);
    // Of 9500 paid, 5000 goes back: the total and the paid amount both fall to 4500, leaving
    // nothing owed.
    shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), 0, 0, 5000, false});
    EXPECT_EQ(shop.billing.unpaidTotalCents(), 0);
}

TEST(DepositRefund, AReturnThatWouldMoveMoneyTheWrongWayIsRefusedAndWritesNothing)
{
    constexpr qint64 paidInFull = 9500;
    struct Case {
        const char* name;
        qint64 paidBefore;
        qint64 lateFee;
        qint64 damageFee;
        qint64 refund;
        const char* message;
    };
    // The refund has two upper limits, the deposit held and the money paid. 5001 with 9500 paid
    // breaks just the first; 2001 with 2000 paid is under the 5000 deposit and breaks just the
    // second. Both are one cent over, so a limit that is off by one is noticed.
    const Case cases[] = {
        {"refund above the deposit", paidInFull, 0, 0, 5001, "The deposit refund cannot be more than the deposit held (USD50.00)."},
        {"negative refund", paidInFull, 0, 0, -100, "The deposit refund cannot be negative."},
        {"negative late fee", paidInFull, -100, 0, 0, "A fee cannot be negative."},
        {"negative damage fee", paidInFull, 0, -100, 0, "A fee cannot be negative."},
        {"refund of a deposit never paid", 0, 0, 0, 1,
         "The deposit refund cannot be more than the customer has paid on this rental (USD0.00)."},
        {"refund above what was paid", 2000, 0, 0, 2001,
         "The deposit refund cannot be more than the customer has paid on this rental (USD20.00)."},
    };
    for (const Case& c : cases) {
        Shop shop;
        const Rental rental = shop.rentTent(c.paidBefore == paidInFull);
        if (c.paidBefore > 0 && c.paidBefore < paidInFull)
            shop.pay(*rental.invoiceId, c.paidBefore);
        // Taken after the payment, so the comparison below covers just what the refused return
        // did.
        const std::string before = tableSnapshot(shop.db);
        try {
            shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), c.lateFee, c.damageFee, c.refund, false});
            // Reached when no exception came; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const RefusedChange& refused) {
            EXPECT_EQ(refused.message().toStdString(), c.message) << c.name;
        }
        EXPECT_EQ(tableSnapshot(shop.db), before) << c.name;
    }
}

TEST(DepositRefund, ARentalWithoutDepositCannotRefundOne)
{
    Shop shop;
    // seedRental stands in for rentTent here to get a rental with no deposit, for which one cent
    // is already too much.
    const Rental rental = seedRental(shop.db, shop.customer.id);
    EXPECT_THROW(shop.rentals.completeReturn({rental.id, QString(), 0, 0, 1, false}), RefusedChange);
}

// Deleting a deposit refund says the deposit was never given back: the bill asks for it
// again and the rental no longer shows it refunded. A refund typed by hand leaves the lines.
TEST(DepositRefund, DeletingTheRefundPaymentPutsTheDepositBackOnTheBill)
{
    Shop shop;
    const Rental rental = shop.rentTent(true);
    // The third argument makes this a refund, entered by hand with no note, so 1000 leaves the
    // paid amount. After the 3000 deposit refund the bill stands at 6500 with 9500 - 1000 - 3000 =
    // 5500 paid.
    shop.pay(*rental.invoiceId, 1000, true);
    shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), 0, 0, 3000, false});
    // Tells the two refunds apart by their note; a miss is reported as a failure and yields an
    // empty id.
    const auto refundNamed = [&](const QString& note) {
        for (const Payment& payment : shop.billing.paymentsFor(*rental.invoiceId))
            if (payment.isRefund && payment.note == note)
                return payment.id;
        ADD_FAILURE() << "no refund " << note.toStdString();
        return QString();
    };
    const qsizetype linesWithRefund = shop.billing.linesFor(*rental.invoiceId).size();

    shop.billing.deletePayment(refundNamed(QStringLiteral("Deposit refund")), *rental.invoiceId);
    const Invoice invoice = *shop.billing.byId(*rental.invoiceId);
    EXPECT_EQ(shop.billing.linesFor(invoice.id).size(), linesWithRefund - 1);
    EXPECT_EQ(invoice.totalCents, 9500);
    // Without the deposit refund 9500 - 1000 = 8500 is paid, and the deposit is billed again, so
    // the 1000 refunded by hand is what is owed.
    EXPECT_EQ(invoice.paidCents, 8500);
    EXPECT_EQ(shop.rentals.details(rental.id)->rental.depositRefundedCents, 0);
    EXPECT_EQ(shop.customers.outstandingBalanceCents(shop.customer.id), 1000);

    const QString byHand = refundNamed(QString());
    shop.billing.deletePayment(byHand, *rental.invoiceId);
    // The refund typed by hand had no line on the bill, so deleting it moves just the paid amount,
    // from 8500 to 9500.
    EXPECT_EQ(shop.billing.linesFor(invoice.id).size(), linesWithRefund - 1);
    EXPECT_EQ(shop.billing.byId(invoice.id)->paidCents, 9500);
}

// A payment is deleted only from the invoice it belongs to.
TEST(DepositRefund, APaymentIsNotDeletedThroughAnotherInvoice)
{
    Shop shop;
    const Rental first = shop.rentTent(true);
    shop.rentals.completeReturn({first.id, QString(), 0, 0, 0, false});
    const Rental second = shop.rentTent(false);
    const QString paymentId = shop.billing.paymentsFor(*first.invoiceId).first().id;
    // The two ids do not belong together: the call is expected to return without throwing and to
    // leave the payment of 9500 in place.
    shop.billing.deletePayment(paymentId, *second.invoiceId);
    EXPECT_EQ(shop.billing.paymentsFor(*first.invoiceId).size(), 1);
    EXPECT_EQ(shop.billing.byId(*first.invoiceId)->paidCents, 9500);
}

} // namespace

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

// Runs each return on a shop of its own and checks the invoice, its last line and the rental,
// since the refund has to show in all three.
TEST(DepositRefund, TheRefundedDepositIsTakenOffTheBill)
{
    struct Case {
        const char* name;
        bool paidNow;
        qint64 lateFee;
        qint64 refund;
        qint64 total;
        qint64 paid;
        qint64 balance;
        InvoiceStatus status;
    };
    // The bill starts at 9500, of which 5000 is the deposit. A late fee of 1000 and a full refund
    // give 9500 + 1000 - 5000 = 5500, and the payment drops to 9500 - 5000 = 4500, which leaves
    // 1000 owed. Keeping 2000 of the deposit gives 9500 - 3000 = 6500 for both total and payment.
    // With nothing paid, the paid amount stops at 0 and does not become -5000.
    const Case cases[] = {
        // Paid everything, got the whole deposit back, owes the late fee alone.
        {"paid, late, full refund", true, 1000, 5000, 5500, 4500, 1000, InvoiceStatus::partial},
        {"paid, on time, full refund", true, 0, 5000, 4500, 4500, 0, InvoiceStatus::paid},
        {"paid, part kept for damage", true, 0, 3000, 6500, 6500, 0, InvoiceStatus::paid},
        // Nothing paid yet: refunds beyond the payments leave nothing paid, and the rent owed.
        {"unpaid, full refund", false, 0, 5000, 4500, 0, 4500, InvoiceStatus::sent},
    };
    for (const Case& c : cases) {
        Shop shop;
        const Rental rental = shop.rentTent(c.paidNow);
        shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), c.lateFee, 0, c.refund, false});

        const Invoice invoice = *shop.billing.byId(*rental.invoiceId);
        EXPECT_EQ(invoice.totalCents, c.total) << c.name;
        EXPECT_EQ(invoice.paidCents, c.paid) << c.name;
        EXPECT_EQ(invoice.balanceCents(), c.balance) << c.name;
        EXPECT_EQ(invoice.deriveStatus(), c.status) << c.name;
        // The refund is booked as the last line with quantity 1 and a negative price, so the lines
        // themselves account for the lower total.
        const InvoiceLine refundLine = shop.billing.linesFor(invoice.id).last();
        EXPECT_EQ(refundLine.description, QStringLiteral("Deposit refund")) << c.name;
        EXPECT_EQ(refundLine.quantity, 1) << c.name;
        EXPECT_EQ(refundLine.unitPriceCents, -c.refund) << c.name;
        EXPECT_EQ(refundLine.kind, lineKind::deposit()) << c.name;
        EXPECT_EQ(shop.rentals.details(rental.id)->rental.depositRefundedCents, c.refund) << c.name;
    }
}

TEST(DepositRefund, TheCustomerNoLongerOwesTheDepositTheyGotBack)
{
    Shop shop;
    const Rental rental = shop.rentTent(true);
    shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), 0, 0, 5000, false});
    // This total covers the whole shop, and the one rental made here is settled: 4500 billed and
    // 4500 paid.
    EXPECT_EQ(shop.billing.unpaidTotalCents(), 0);
}

TEST(DepositRefund, AReturnThatWouldMoveMoneyTheWrongWayIsRefusedAndWritesNothing)
{
    struct Case {
        const char* name;
        qint64 lateFee;
        qint64 damageFee;
        qint64 refund;
        const char* message;
    };
    // Each case breaks a single rule, so the message shows which check fired. The first is one
    // cent over the 5000 held.
    const Case cases[] = {
        {"refund above the deposit", 0, 0, 5001, "The deposit refund cannot be more than the deposit held (USD50.00)."},
        {"negative refund", 0, 0, -100, "The deposit refund cannot be negative."},
        {"negative late fee", -100, 0, 0, "A fee cannot be negative."},
        {"negative damage fee", 0, -100, 0, "A fee cannot be negative."},
    };
    for (const Case& c : cases) {
        Shop shop;
        const Rental rental = shop.rentTent(true);
        // Taken after the rental and before the return, so any difference later is something the
        // refused return wrote.
        const std::string before = tableSnapshot(shop.db);
        try {
            shop.rentals.completeReturn({rental.id, QStringLiteral("Fine"), c.lateFee, c.damageFee, c.refund, false});
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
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
    // Seeded directly instead of rented through the shop, so no deposit is held and even a refund
    // of one cent is too much.
    const Rental rental = seedRental(shop.db, shop.customer.id);
    EXPECT_THROW(shop.rentals.completeReturn({rental.id, QString(), 0, 0, 1, false}), RefusedChange);
}

} // namespace

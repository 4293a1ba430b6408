// A rental ends once: returning or cancelling a rental that is no longer active is
// refused before anything is written.
#include "data/repositories/refused_change.h"
#include "data/table_snapshot.h"
#include "rental_shop.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

using Shop = RentalShop;

// The message of the refusal, or empty text when the operation went through.
std::string refusalOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const RefusedChange& refused) {
        EXPECT_EQ(refused.what(), refused.message().toStdString());
        return refused.what();
    }
    return {};
}

// Returned a day late with a late fee and the deposit paid back.
ReturnRequest lateReturn(const Rental& rental)
{
    return {rental.id, QStringLiteral("Fine"), 1000, 0, 5000, false};
}

TEST(FinishedRental, AReturnedRentalIsNeitherReturnedNorCancelledAgain)
{
    Shop shop;
    const Rental first = shop.rentTent();
    {
        ScopedFixedClock dayLate(localTime(2025, 5, 7, 12, 0));
        shop.rentals.completeReturn(lateReturn(first));
    }
    const Invoice returned = *shop.billing.byId(*first.invoiceId);
    ASSERT_EQ(returned.feesCents, 1000);
    ASSERT_EQ(returned.status, InvoiceStatus::partial);
    const Rental second = shop.rentTent(); // the tent is out again
    ASSERT_EQ(shop.tentStatus(), ItemStatus::rented);
    const std::string before = tableSnapshot(shop.db);

    ScopedFixedClock later(localTime(2025, 5, 9, 9, 0));
    EXPECT_EQ(refusalOf([&] { shop.rentals.completeReturn(lateReturn(first)); }),
              "This rental is already returned.");
    EXPECT_EQ(refusalOf([&] { shop.rentals.cancel(first.id); }), "This rental is already returned.");

    // No second late fee or refund, the return time kept, the invoice not marked refunded
    // and the tent still out on the newer rental.
    EXPECT_EQ(tableSnapshot(shop.db), before);
    EXPECT_EQ(*shop.billing.byId(*first.invoiceId), returned);
    EXPECT_EQ(shop.tentStatus(), ItemStatus::rented);
    EXPECT_EQ(shop.rentals.details(second.id)->rental.status, RentalStatus::active);
}

TEST(FinishedRental, ACancelledRentalIsNeitherReturnedNorCancelledAgain)
{
    Shop shop;
    const Rental first = shop.rentTent();
    shop.rentals.cancel(first.id);
    shop.rentTent();
    const std::string before = tableSnapshot(shop.db);

    EXPECT_EQ(refusalOf([&] { shop.rentals.completeReturn(lateReturn(first)); }),
              "This rental is already cancelled.");
    EXPECT_EQ(refusalOf([&] { shop.rentals.cancel(first.id); }), "This rental is already cancelled.");

    EXPECT_EQ(tableSnapshot(shop.db), before);
    EXPECT_EQ(shop.tentStatus(), ItemStatus::rented);
}

TEST(FinishedRental, AnActiveRentalStillEndsAndTheDatabaseGoesOnAfterARefusal)
{
    Shop shop;
    const Rental first = shop.rentTent();
    shop.rentals.completeReturn(lateReturn(first));
    ASSERT_FALSE(refusalOf([&] { shop.rentals.cancel(first.id); }).empty());

    // The refused call left no transaction open behind it.
    const Rental second = shop.rentTent();
    EXPECT_TRUE(refusalOf([&] { shop.rentals.cancel(second.id); }).empty());
    EXPECT_EQ(shop.rentals.details(second.id)->rental.status, RentalStatus::cancelled);
    EXPECT_EQ(shop.tentStatus(), ItemStatus::available);
}

} // namespace

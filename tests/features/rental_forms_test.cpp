// The figures of the check-out form and the proposals of the return screen, apart from
// their widgets.
#include "core/clock.h"
#include "data/models/composites.h"
#include "features/rentals/checkout_form.h"
#include "features/rentals/return_proposal.h"
#include "support/repository_fixtures.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Id and name are the same text, so a form that tells items apart by id sees each distinct name as
// a distinct item.
InventoryItem rentable(const QString& id, qint64 rate, qint64 deposit, ItemStatus status = ItemStatus::available)
{
    InventoryItem item;
    item.id = id;
    item.name = id;
    item.rentalRateCents = rate;
    item.depositCents = deposit;
    item.status = status;
    return item;
}

TEST(CheckoutForm, OpensForThreeDaysWithNothingToBill)
{
    const QDateTime now = localTime(2025, 5, 3, 14, 0);
    CheckoutForm form(now);
    EXPECT_EQ(form.unitsText(), QStringLiteral("3"));
    EXPECT_EQ(form.due(), now.addDays(3));
    // The three units bill nothing by themselves: the subtotal needs lines to multiply.
    EXPECT_EQ(form.rentalSubtotalCents(), 0);
    EXPECT_EQ(form.estimatedTotalCents(0, 0), 0);
}

TEST(CheckoutForm, LinesDriveTheSubtotalDepositAndEstimate)
{
    CheckoutForm form(localTime(2025, 5, 3, 14, 0));
    ASSERT_TRUE(form.addItem(rentable(QStringLiteral("tent"), 2500, 5000)));
    // 2500 a unit x 1 tent x 3 units = 7500. The deposit is taken per piece and not per unit, so
    // it stays 5000 and the estimate is 12500.
    EXPECT_EQ(form.rentalSubtotalCents(), 7500);
    EXPECT_EQ(form.itemsDepositCents(), 5000);
    EXPECT_EQ(form.estimatedTotalCents(form.itemsDepositCents(), 0), 12500);

    // The second tent doubles both figures: 2500 x 2 x 3 = 15000 and 5000 x 2 = 10000, together
    // 25000.
    form.increase(0);
    EXPECT_EQ(form.rentalSubtotalCents(), 15000);
    EXPECT_EQ(form.itemsDepositCents(), 10000);
    EXPECT_EQ(form.estimatedTotalCents(form.itemsDepositCents(), 0), 25000);

    // The minus stops at one; only remove takes a line away.
    form.decrease(0);
    form.decrease(0);
    EXPECT_EQ(form.lines().first().quantity, 1);
    form.removeLine(0);
    EXPECT_EQ(form.itemsDepositCents(), 0);
}

TEST(CheckoutForm, OffersOnlyAvailableRentableItemsNotOnALine)
{
    CheckoutForm form(localTime(2025, 5, 3));
    const InventoryItem tent = rentable(QStringLiteral("tent"), 2500, 0);
    ASSERT_TRUE(form.addItem(tent));
    // The tent is still available, but it already has a line. More of it comes from increase(),
    // not from a second line.
    EXPECT_FALSE(form.offers(tent));
    EXPECT_FALSE(form.addItem(tent));
    EXPECT_TRUE(form.offers(rentable(QStringLiteral("stove"), 1, 0)));
    // A rate of 0 means the item is not for rent, even when its status is available.
    EXPECT_FALSE(form.offers(rentable(QStringLiteral("free"), 0, 0)));
    // The rate is above 0 here, so the status alone is what refuses these items.
    for (ItemStatus status : {ItemStatus::rented, ItemStatus::forSale, ItemStatus::sold, ItemStatus::unavailable})
        EXPECT_FALSE(form.offers(rentable(QStringLiteral("busy"), 1000, 0, status))) << name(status).toStdString();
}

TEST(CheckoutForm, UnitsTextIsReadAsTheScreenShowsIt)
{
    // billed is what the figures use even when valid is false. Text that is not a whole number
    // bills 1, while a number that reads is used as it stands, so "-2" gives a subtotal of -2000.
    // Validity is therefore a separate question from the amounts shown.
    struct Case {
        const char* text;
        qint64 billed;
        bool valid;
    };
    const Case cases[] = {{"4", 4, true}, {" 2 ", 2, true}, {"abc", 1, false}, {"", 1, false},
                          {"1.5", 1, false}, {"0", 0, false}, {"-2", -2, false}};
    for (const Case& c : cases) {
        CheckoutForm form(localTime(2025, 5, 3));
        form.setUnitsText(QString::fromUtf8(c.text));
        form.addItem(rentable(QStringLiteral("tent"), 1000, 0));
        EXPECT_EQ(form.billedUnits(), c.billed) << c.text;
        EXPECT_EQ(form.unitsAreValid(), c.valid) << c.text;
        EXPECT_EQ(form.rentalSubtotalCents(), c.billed * 1000) << c.text;
    }
}

TEST(CheckoutForm, PickedDatesMoveTheDueDateAndWriteWholeDays)
{
    CheckoutForm form(localTime(2025, 5, 3, 14, 0));
    // A due date picked three calendar days on, at midnight: two days and ten hours.
    form.pickDue(localTime(2025, 5, 6));
    EXPECT_EQ(form.unitsText(), QStringLiteral("2"));

    // A start after the due date pushes the due date to the next day: one unit.
    form.pickStart(localTime(2025, 5, 9));
    EXPECT_EQ(form.due(), localTime(2025, 5, 10));
    EXPECT_EQ(form.unitsText(), QStringLiteral("1"));

    // A due date before the start leaves the units alone.
    form.setUnitsText(QStringLiteral("7"));
    // The start is now 9 May, so this due date lies eight days before it. No unit count follows
    // from that, and the 7 stays.
    form.pickDue(localTime(2025, 5, 1));
    EXPECT_EQ(form.unitsText(), QStringLiteral("7"));
}

TEST(CheckoutForm, OnlyADueDayBeforeTheStartDayIsBeforeTheStart)
{
    // Opened at 14:00; the picker gives midnight.
    const struct {
        const char* name;
        QDateTime due;
        bool before;
        const char* units;
    } cases[] = {
        {"due the same day, picked", localTime(2027, 1, 1), false, "3"},
        {"due the same day, an hour on", localTime(2027, 1, 1, 15, 0), false, "3"},
        {"due the next day", localTime(2027, 1, 2), false, "3"},
        {"due the day before", localTime(2026, 12, 31, 23, 0), true, "3"},
    };
    for (const auto& c : cases) {
        // A new form for each case, so that the 3 units are those of its opening. Even the next
        // day at midnight is just ten hours after 14:00, which is under a whole day.
        CheckoutForm form(localTime(2027, 1, 1, 14, 0));
        form.pickDue(c.due);
        // The comparison is by calendar day: midnight on 1 January is earlier than 14:00 that day,
        // yet it is not before the start.
        EXPECT_EQ(form.dueBeforeStart(), c.before) << c.name;
        EXPECT_EQ(form.unitsText(), QString::fromLatin1(c.units)) << c.name << ": less than a day writes no units";
    }

    // A start picked on the due day keeps the due date.
    CheckoutForm form(localTime(2027, 1, 1, 14, 0));
    form.pickDue(localTime(2027, 1, 1));
    // The start moves back from 14:00 to midnight and equals the due date. Equal is not after, so
    // the due date is not pushed to 2 January.
    form.pickStart(localTime(2027, 1, 1));
    EXPECT_EQ(form.due(), localTime(2027, 1, 1));
    EXPECT_FALSE(form.dueBeforeStart());
}

TEST(CheckoutForm, ALineStopsAtTheLargestQuantityAnInvoiceHolds)
{
    CheckoutForm form(localTime(2025, 5, 3));
    ASSERT_TRUE(form.addItem(rentable(QStringLiteral("tent"), 1, 0)));
    // The line starts at 1, so 999,999 presses reach the limit and the last one changes nothing.
    for (int i = 0; i < 1'000'000; ++i)
        form.increase(0);
    EXPECT_EQ(form.lines().first().quantity, 1'000'000);
}

TEST(CheckoutForm, ADiscountAboveEverythingEstimatesNothing)
{
    CheckoutForm form(localTime(2025, 5, 3));
    form.addItem(rentable(QStringLiteral("tent"), 2500, 0));
    // 2500 x 3 = 7500, less 20000, would be -12500; the estimate stops at 0.
    EXPECT_EQ(form.estimatedTotalCents(0, 20000), 0);
}

TEST(ReturnProposal, RefundsTheDepositAndChargesOneUnitPerLineOnceLate)
{
    // proposeReturn takes no time of its own, so today's date is set through the clock, which must
    // stay fixed for every call below.
    ScopedFixedClock today(localTime(2025, 5, 10, 9, 0));
    RentalWithDetails details;
    details.rental.status = RentalStatus::active;
    details.rental.depositCents = 5000;
    // One late unit of both lines is 1 x 1500 + 2 x 1000 = 3500. That is the fee at one day late
    // and at ten, as it does not grow with the days.
    details.items = {RentalItem{QStringLiteral("a"), {}, {}, {}, 1, 1500, RateUnit::day, 3},
                     RentalItem{QStringLiteral("b"), {}, {}, {}, 2, 1000, RateUnit::day, 3}};
    struct Case {
        const char* name;
        QDateTime due;
        qint64 lateFee;
    };
    // Lateness goes by the calendar day. Due at 8:00 with the clock at 9:00 is still on time,
    // while due at 23:00 the evening before is late after ten hours.
    const Case cases[] = {
        {"due later", localTime(2025, 5, 12, 9, 0), 0},
        {"due today, already past the hour", localTime(2025, 5, 10, 8, 0), 0},
        {"a day late", localTime(2025, 5, 9, 23, 0), 3500},
        {"ten days late", localTime(2025, 4, 30, 9, 0), 3500},
    };
    for (const Case& c : cases) {
        details.rental.dueDate = c.due;
        const ReturnProposal proposal = proposeReturn(details);
        EXPECT_EQ(proposal.lateFeeCents, c.lateFee) << c.name;
        EXPECT_EQ(proposal.depositRefundCents, 5000) << c.name;
    }
    // The due date is still ten days past from the last case, so the 0 comes from having no lines
    // to charge.
    details.items.clear();
    details.rental.depositCents = 0;
    const ReturnProposal bare = proposeReturn(details);
    EXPECT_EQ(bare.lateFeeCents, 0);
    EXPECT_EQ(bare.depositRefundCents, 0);
}

} // namespace

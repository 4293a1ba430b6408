/*
 * Checks the wording shown for reservations (the status chip, the availability lines and two
 * dialog messages) and how the reservation form moves its return day and counts days. Small
 * builders make holds and availabilities by hand, with days written as offsets from one Saturday,
 * so each expected date can be worked out from its row. The chip gets today's date as an argument,
 * which lets one reservation be viewed on several days without a clock.
 */
#include "features/reservations/reservation_form.h"
#include "features/parts/reservation_texts.h"

#include <gtest/gtest.h>

namespace tallimor::test {
namespace {

const QDate kSat{2026, 3, 7};

// Offsets count from kSat and may be negative: 1 and 3 give Sun, Mar 8 to Tue, Mar 10. The due day
// equals the last day, so a text may print either and show the same date.
Hold reservedBy(const QString& who, int first, int last, qint64 quantity = 1)
{
    Hold hold;
    hold.source = HoldSource::reservation;
    hold.holderId = QStringLiteral("r-") + who;
    hold.customerName = who;
    hold.firstDay = kSat.addDays(first);
    hold.lastDay = hold.dueDay = kSat.addDays(last);
    hold.quantity = quantity;
    return hold;
}

// Only the source differs from reservedBy, and that alone turns "Booked" into "Out with".
Hold rentedBy(const QString& who, int first, int last)
{
    Hold hold = reservedBy(who, first, last);
    hold.source = HoldSource::rental;
    return hold;
}

// The free count is taken as given, not worked out from the holds, so each row keeps the two in
// step itself: 5 units with a hold of 2 is passed as 3 free.
ItemAvailability item(qint64 units, qint64 free, QList<Hold> clashes = {}, QList<Hold> touches = {})
{
    ItemAvailability a;
    a.itemId = QStringLiteral("i1");
    a.itemName = QStringLiteral("Kayak");
    a.units = units;
    a.free = free;
    a.tightestDay = kSat;
    a.clashes = std::move(clashes);
    a.touches = std::move(touches);
    return a;
}

TEST(ReservationTexts, ChipFollowsTheStageAndOverbookedOnlyWhileItHolds)
{
    Reservation r;
    r.firstDay = kSat.addDays(1);
    r.lastDay = kSat.addDays(3);
    struct Case {
        ReservationStatus status;
        bool overbooked;
        int todayOffset;
        const char* label;
    };
    // Pickup is day 1 and return is day 3. Day 2 is therefore late but still holds the units, day
    // 3 is the last day that can be overbooked, and day 4 is missed.
    const Case cases[] = {
        {ReservationStatus::reserved, false, 0, "Reserved"},
        {ReservationStatus::reserved, false, 1, "Pickup today"},
        {ReservationStatus::reserved, false, 2, "Pickup late"},
        {ReservationStatus::reserved, false, 4, "Missed"},
        {ReservationStatus::reserved, true, 0, "Overbooked"},
        {ReservationStatus::reserved, true, 3, "Overbooked"},
        // Missed holds nothing, so it is short of nothing either.
        {ReservationStatus::reserved, true, 4, "Missed"},
        {ReservationStatus::pickedUp, true, 1, "Picked up"},
        {ReservationStatus::cancelled, false, 1, "Cancelled"},
    };
    for (const Case& c : cases) {
        r.status = c.status;
        r.overbooked = c.overbooked;
        EXPECT_EQ(reservationChip(r, kSat.addDays(c.todayOffset)).text, QLatin1String(c.label))
            << c.label << " on day " << c.todayOffset;
    }
}

TEST(ReservationTexts, AvailabilityLinesNameWhoHoldsWhat)
{
    const DayStretch stretch{kSat, kSat.addDays(2)};
    struct Case {
        const char* what;
        ItemAvailability availability;
        qint64 quantity;
        const char* main;
        const char* notes;
    };
    ItemAvailability overdue = item(1, 1);
    overdue.warnings = {AvailabilityWarning::stillOutOverdue, AvailabilityWarning::inRepair};
    overdue.overdueSince = kSat.addDays(-1);
    // The tone check after the loop picks rows 3 and 4 by index, so new rows belong at the end.
    // Those two share a text and differ in the quantity asked for, 3 or 4 against 3 free.
    const Case cases[] = {
        {"nothing held", item(1, 1), 1, "Free", ""},
        {"one unit reserved", item(1, 0, {reservedBy(QStringLiteral("Bo"), 1, 3)}), 1,
         "Booked: Bo, Sun, Mar 8 \u2013 Tue, Mar 10", ""},
        {"one unit out", item(1, 0, {rentedBy(QStringLiteral("Cy"), -2, 1)}), 1, "Out with Cy until Sun, Mar 8", ""},
        {"units enough", item(5, 3, {reservedBy(QStringLiteral("Bo"), 0, 0, 2)}), 3, "3 of 5 free", ""},
        {"units short", item(5, 3, {reservedBy(QStringLiteral("Bo"), 0, 0, 2)}), 4, "3 of 5 free", ""},
        {"handover", item(1, 1, {}, {rentedBy(QStringLiteral("Cy"), -3, 0)}), 1, "Free", "Back the same day (Sat, Mar 7)"},
        {"overdue and in repair", overdue, 1, "Free", "Still out: due back Fri, Mar 6 (overdue) | In repair now"},
    };
    for (const Case& c : cases) {
        const AvailabilityLines lines = availabilityLines(c.availability, c.quantity, stretch);
        EXPECT_EQ(lines.main.text, QString::fromUtf8(c.main)) << c.what;
        QStringList notes;
        for (const ToneText& note : lines.notes)
            notes << note.text;
        EXPECT_EQ(notes.join(QStringLiteral(" | ")), QString::fromUtf8(c.notes)) << c.what;
    }
    // Enough is green, short is red.
    EXPECT_NE(availabilityLines(cases[3].availability, 3, stretch).main.tone,
              availabilityLines(cases[4].availability, 4, stretch).main.tone);
}

TEST(ReservationTexts, DialogsSayOneLinePerShortItem)
{
    // Bo's hold starts on Mar 8, so the "Sat, Mar 7" in the messages comes from tightestDay, which
    // item() sets.
    ItemAvailability chairs = item(5, 1, {reservedBy(QStringLiteral("Bo"), 1, 2, 4)});
    chairs.itemName = QStringLiteral("Chairs");
    const ItemAvailability kayak = item(1, 0, {rentedBy(QStringLiteral("Cy"), -1, 2)});
    EXPECT_EQ(notEnoughFreeMessage({chairs, kayak}),
              QStringLiteral("Chairs: 1 of 5 free on Sat, Mar 7 (reserved by Bo, Sun, Mar 8 \u2013 Mon, Mar 9)\n"
                             "Kayak: 0 of 1 free on Sat, Mar 7 (out with Cy until Mon, Mar 9)"));
    // An item with several units is described by its count, a single unit by its holder. A hold of
    // one day prints one date, not a range.
    EXPECT_EQ(reservedForSomeoneElseMessage({chairs, item(1, 0, {reservedBy(QStringLiteral("Bo"), 0, 0)})}),
              QStringLiteral("Chairs: 1 of 5 free on Sat, Mar 7.\nKayak is reserved for Bo, Sat, Mar 7."));
}

TEST(ReservationForm, ReturnFollowsAPickupAfterItAndDaysCountAsTheCheckOutBills)
{
    ReservationForm form(kSat);
    EXPECT_EQ(form.firstDay(), kSat.addDays(1));
    EXPECT_EQ(form.lastDay(), kSat.addDays(3));
    EXPECT_EQ(form.daysText(), QStringLiteral("2 days"));
    // Day 5 lies past the return on day 3, so the return moves along with it. Pickup and return on
    // one day still count as 1 day, not 0.
    form.pickFirst(kSat.addDays(5));
    EXPECT_EQ(form.lastDay(), kSat.addDays(5));
    EXPECT_EQ(form.daysText(), QStringLiteral("1 day"));
    // Across a year's end and a daylight-saving Sunday alike: calendar days.
    EXPECT_EQ(reservationDays(QDate(2026, 12, 30), QDate(2027, 1, 2)), 3);
    // Where clocks go forward on Mar 8, these two midnights are 47 hours apart, and dividing hours
    // by 24 would give 1.
    EXPECT_EQ(reservationDays(QDate(2026, 3, 7), QDate(2026, 3, 9)), 2);
}

} // namespace
} // namespace tallimor::test

// The booking check and every write that adds or lengthens a hold: the half-day rule, the
// peak of concurrent holds, the guard on every path, unit counts at check-out and return,
// and reservations as the clock moves.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shortage_refused.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Thursday; the weekend after it is Sat 8 – Sun 9 – Mon 10 (US daylight saving starts on
// Sunday the 9th).
QDate day(int dayOfMarch) { return QDate(2025, 3, dayOfMarch); }
// The same day the fixture pins its clock to. Tests pass it where a call takes today as an
// argument, so the two must change together.
const QDate kToday = day(6);

// Members are built in declaration order, and that order matters: the database comes first, then
// the repositories that refer to it, with rentals after the three it is given. The clock is pinned
// before the two customers are seeded. Tests either go through the repositories, and so through
// the guard, or seed holds with SQL to get round it.
class Booking : public ::testing::Test {
public: // the paths of the guard test reach it as a plain reference

    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
    RentalRepository rentals{db, inventory, billing, settings};
    ReservationRepository reservations{db};

    // Held in an optional so that pinClock can end this pin and start another within one test.
    std::optional<ScopedFixedClock> clock{std::in_place, localTime(2025, 3, 6, 10, 0)};
    Customer ann = seedCustomer(db, QStringLiteral("Ann Lee"));
    Customer bob = seedCustomer(db, QStringLiteral("Bob Ray"));

    // The old pin is destroyed before the new one is built, so two never overlap. Rows already
    // written keep their dates; only what is worked out from the present moves.
    void pinClock(const QDate& on, int hour = 10)
    {
        clock.reset();
        clock.emplace(QDateTime(on, QTime(hour, 0)));
    }

    // The quantity is written to the row and also copied into the returned struct, so both agree
    // on the number of units. The struct is not refreshed later: a check-out changes the row's
    // status, not this copy.
    InventoryItem item(const QString& name, qint64 units, ItemStatus status = ItemStatus::available)
    {
        InventoryItem seeded = seedItem(db, name, status);
        db.update(QStringLiteral("inventory_items"), {{QStringLiteral("quantity"), units}}, QStringLiteral("id = ?"),
                  {seeded.id});
        seeded.quantity = units;
        return seeded;
    }

    // Reserved straight into the tables, whatever the guard would say.
    QString seedReservation(const Customer& who, const InventoryItem& what, qint64 quantity, const QDate& first,
                            const QDate& last, const QString& status = QStringLiteral("reserved"))
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Days are stored as ISO text such as 2025-03-08, which sorts in date order. The two
        // timestamps get 'x', which is no date, so a test that looks at them cannot use this
        // helper.
        db.execute(QStringLiteral("INSERT INTO reservations (id, customer_id, status, first_day, last_day, created_at, "
                                  "updated_at) VALUES (?, ?, ?, ?, ?, 'x', 'x')"),
                   {id, who.id, status, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
        // One line for each reservation, with the item's name copied beside its id. No unit count
        // is checked, so a test can hold more than the shop has.
        db.execute(QStringLiteral("INSERT INTO reservation_items (id, reservation_id, item_id, item_name, quantity) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {QUuid::createUuid().toString(), id, what.id, what.name, quantity});
        return id;
    }

    // An active rental of `quantity` units from `start` to the due day (17:00).
    QString seedOut(const Customer& who, const InventoryItem& what, qint64 quantity, const QDate& start, const QDate& due)
    {
        // The seeding helpers are given neither a start day nor a quantity, so both are set
        // afterwards with updates. A due day before the pinned today makes the rental overdue.
        const Rental rental = seedRental(db, who.id, QDateTime(due, QTime(17, 0)));
        db.update(QStringLiteral("rentals"), {{QStringLiteral("start_date"), QDateTime(start, QTime(9, 0)).toString(Qt::ISODateWithMs)}},
                  QStringLiteral("id = ?"), {rental.id});
        const RentalItem line = seedRentalLine(db, rental.id, what.id);
        db.update(QStringLiteral("rental_items"), {{QStringLiteral("quantity"), quantity}}, QStringLiteral("id = ?"), {line.id});
        return rental.id;
    }

    // Asks about one item over both days inclusive, with today taken from the pinned clock, so the
    // answer follows pinClock.
    ItemAvailability availabilityOf(const InventoryItem& what, const QDate& first, const QDate& last)
    {
        const QList<ItemAvailability> all = reservations.availability(QStringList{what.id}, {first, last}, std::nullopt,
                                                                      Clock::now().date());
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
        // void. If the list is empty, value(0) gives a default entry instead of reading past the
        // end.
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }

    // A check-out for Ann that starts at the pinned now and is due at midnight as the due day
    // begins. The piece count goes into the line; request.units stays 1 whatever the quantity or
    // the length, as these tests do not look at amounts.
    CheckoutRequest rent(const InventoryItem& what, qint64 quantity, const QDate& due) const
    {
        CheckoutRequest request;
        request.customerId = ann.id;
        request.lines = {{what.id, what.name, quantity, 1500, RateUnit::day}};
        request.startDate = Clock::now();
        request.dueDate = QDateTime(due, QTime(0, 0));
        request.units = 1;
        return request;
    }

    ReservationRequest book(const InventoryItem& what, qint64 quantity, const QDate& first, const QDate& last) const
    {
        return {ann.id, first, last, {{what.id, what.name, quantity}}, QString()};
    }

    // Reads the row again, since the struct passed in still has the status it was seeded with. The
    // item must exist, as the result is used unchecked.
    ItemStatus statusOf(const InventoryItem& what) { return inventory.byId(what.id)->status; }
    qint64 rows(const char* table) { return countRows(db, QString::fromLatin1(table)); }
};

// Holds given as day pairs against a stretch asked: one unit, so a clash leaves nothing free.
TEST_F(Booking, TheDayRuleSharesTheHandoverDayAndNothingElse)
{
    enum class By { reservation, overdueRental };
    // A clash takes the unit; a touch shares only the handover day and leaves it free. Friday 7 to
    // Monday 10 and then Monday 10 to Wednesday 12 touch, so 1 is free. Monday 10 alone has no
    // other day to give way on, so it clashes and 0 are free. Where both flags are false the
    // stretches never meet.
    const struct {
        const char* name;
        By by;
        QDate holdFirst, holdLast; // an overdue rental's are its start and due days
        QDate askFirst, askLast;
        bool clash;
        bool touch;
    } cases[] = {
        {"Fri–Mon then Mon–Wed", By::reservation, day(7), day(10), day(10), day(12), false, true},
        {"Mon–Wed then Fri–Mon", By::reservation, day(10), day(12), day(7), day(10), false, true},
        {"Fri–Mon then Mon alone", By::reservation, day(7), day(10), day(10), day(10), true, false},
        {"Mon alone then Mon–Wed", By::reservation, day(10), day(10), day(10), day(12), true, false},
        {"Sat alone then Sat alone", By::reservation, day(8), day(8), day(8), day(8), true, false},
        {"Fri–Sat then Sun–Mon", By::reservation, day(7), day(8), day(9), day(10), false, false},
        {"Sat alone then Sun alone", By::reservation, day(8), day(8), day(9), day(9), false, false},
        {"across the daylight-saving Sunday", By::reservation, day(8), day(10), day(9), day(9), true, false},
        {"overdue since yesterday, then today–tomorrow", By::overdueRental, day(1), day(5), kToday, day(7), false, true},
        {"overdue since yesterday, then today alone", By::overdueRental, day(1), day(5), kToday, kToday, true, false},
        {"overdue since yesterday, then from tomorrow", By::overdueRental, day(1), day(5), day(7), day(9), false, false},
    };
    for (const auto& c : cases) {
        // A new item for each case. Availability is asked by id, so the earlier tents of the same
        // name do not count.
        const InventoryItem tent = item(QStringLiteral("Tent"), 1);
        if (c.by == By::reservation)
            seedReservation(bob, tent, 1, c.holdFirst, c.holdLast);
        else
            seedOut(bob, tent, 1, c.holdFirst, c.holdLast);

        const ItemAvailability a = availabilityOf(tent, c.askFirst, c.askLast);
        EXPECT_EQ(a.units, 1) << c.name;
        EXPECT_EQ(a.free, c.clash ? 0 : 1) << c.name;
        EXPECT_EQ(a.clashes.size(), c.clash ? 1 : 0) << c.name;
        EXPECT_EQ(a.touches.size(), c.touch ? 1 : 0) << c.name;
        if (c.by == By::overdueRental) {
            // The warning and the count of units out describe the present, so they are expected
            // even in the last case, where the stretch asked starts after the overdue unit is
            // taken to be back.
            EXPECT_TRUE(a.has(AvailabilityWarning::stillOutOverdue)) << c.name;
            EXPECT_EQ(a.overdueSince, day(5)) << c.name;
            EXPECT_EQ(a.outNow, 1) << c.name;
            // Which list the hold lands in depends on the case, so both are joined. In the last
            // case it is in neither, and there is nothing more to look at.
            const QList<Hold> met = a.clashes + a.touches;
            if (!met.isEmpty()) {
                // The hold's last day moves from the 5th to today, the 6th, while dueDay keeps the
                // 5th. So asking for the 6th to 7th touches, the 6th alone clashes, and the 7th to
                // 9th is clear.
                EXPECT_EQ(met.first().lastDay, kToday) << c.name << ": treated as due back today";
                EXPECT_EQ(met.first().dueDay, day(5)) << c.name;
                EXPECT_EQ(met.first().customerName, QStringLiteral("Bob Ray")) << c.name;
            }
        } else {
            EXPECT_TRUE(a.warnings.isEmpty()) << c.name;
        }
        db.execute(QStringLiteral("DELETE FROM reservations"));
        // Rentals stay as rows, but a completed one no longer holds its units.
        db.execute(QStringLiteral("UPDATE rentals SET status = 'completed'"));
    }
}

TEST_F(Booking, FreeUnitsAreTheUnitsLessThePeakOfConcurrentHoldsNeverTheirSum)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 5);
    seedReservation(bob, chairs, 3, day(8), day(8));
    seedReservation(bob, chairs, 3, day(10), day(10));
    // The holds add up to 6 of 5 chairs but never meet, so the peak is 3 and 2 are free. With the
    // 9th added below, the sum is 9 and the peak is still 3.
    EXPECT_EQ(availabilityOf(chairs, day(8), day(10)).free, 2);
    seedReservation(bob, chairs, 3, day(9), day(9));
    EXPECT_EQ(availabilityOf(chairs, day(8), day(10)).free, 2) << "three one-day holds on three days";

    const InventoryItem tables = item(QStringLiteral("Tables"), 5);
    seedReservation(bob, tables, 2, day(8), day(10));
    seedReservation(ann, tables, 2, day(9), day(9));
    const ItemAvailability overlapping = availabilityOf(tables, day(8), day(10));
    // On the 9th both reservations hold, 2 + 2 of 5, which leaves 1. The 8th and the 10th have 3
    // free, so the 9th is the tightest day.
    EXPECT_EQ(overlapping.free, 1);
    EXPECT_EQ(overlapping.tightestDay, day(9));
    EXPECT_EQ(overlapping.clashes.size(), 2);

    // Held beyond what the shop has (saved with "Reserve anyway"): nothing free, never less.
    seedReservation(ann, tables, 4, day(9), day(9));
    // The 9th now carries 2 + 2 + 4 = 8 of 5 tables. The difference of -3 is reported as 0.
    EXPECT_EQ(availabilityOf(tables, day(8), day(10)).free, 0);
}

TEST_F(Booking, WithoutNamesOnlyTheHeldItemsComeAndAnyOtherIsWhollyFree)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 5);
    const InventoryItem tent = item(QStringLiteral("Tent"), 1);
    const InventoryItem canoe = item(QStringLiteral("Canoe"), 2, ItemStatus::unavailable);
    seedReservation(bob, chairs, 3, day(8), day(9));
    seedOut(bob, tent, 1, day(1), day(5));
    // With no ids given, the answer covers the items that have a hold. The canoe has none and is
    // left out, while the tent is listed because it is still out, though its hold ends before the
    // 8th.
    const QList<ItemAvailability> all = reservations.availability(std::nullopt, {day(8), day(9)}, std::nullopt, kToday);
    ASSERT_EQ(all.size(), 2);
    for (const ItemAvailability& a : all) {
        const bool isChairs = a.itemId == chairs.id;
        EXPECT_TRUE(isChairs || a.itemId == tent.id);
        EXPECT_EQ(a.free, isChairs ? 2 : 1) << "the overdue tent is back before Saturday";
        EXPECT_EQ(a.outNow, isChairs ? 0 : 1);
    }
    // Builds the answer for an item missing from such a list from the item alone: all its units
    // are free. The repair warning still comes, since it depends on the item's status and not on
    // holds, and it does not lower the free count.
    const ItemAvailability free = ReservationRepository::availabilityOf(canoe, {day(8), day(9)});
    EXPECT_EQ(free.units, 2);
    EXPECT_EQ(free.free, 2);
    EXPECT_EQ(free.warnings, QList<AvailabilityWarning>{AvailabilityWarning::inRepair});
    EXPECT_TRUE(free.clashes.isEmpty());
}

// Each path that adds or lengthens a hold meets Bob's reservation of the only tent for Sat–Mon:
// refused with the clash, nothing written; then saved when the owner says so.
TEST_F(Booking, EveryPathThatHoldsRunsTheGuardAndTheOwnerMayOverrideIt)
{
    // Each path runs twice, first without and then with the owner's consent. Any preparation
    // inside it runs with the guard on, so its days keep clear of Bob's 8th to 10th. The message
    // names the first day of the stretch on which Bob has the tent: the 9th for a stretch that
    // starts there, the 8th for one that starts earlier.
    const struct {
        const char* name;
        // Takes the fixture as an argument, so the lambdas need no capture. It must let the
        // refusal out, because the loop below checks what was thrown.
        std::function<void(Booking&, const InventoryItem&, bool allow)> attempt;
        qint64 setUp; // reservations, rentals and invoices the path writes before its refused step
        const char* says;
    } paths[] = {
        {"a new reservation",
         [](Booking& t, const InventoryItem& tent, bool allow) {
             const Reservation saved = t.reservations.create(t.book(tent, 1, day(9), day(11)), allow);
             EXPECT_TRUE(saved.overbooked);
         },
         0, "Tent: 0 of 1 free on Sun, Mar 9."},
        {"a reservation moved onto the days",
         [](Booking& t, const InventoryItem& tent, bool allow) {
             const Reservation first = t.reservations.create(t.book(tent, 1, day(20), day(22)));
             EXPECT_FALSE(first.overbooked);
             try {
                 EXPECT_TRUE(t.reservations.update(first.id, t.book(tent, 1, day(9), day(12)), allow).overbooked);
             } catch (...) {
                 // Checked here because only this lambda knows the first reservation's id. The
                 // exception is then thrown on for the loop to examine.
                 EXPECT_EQ(t.reservations.details(first.id)->reservation.firstDay, day(20)) << "left as it was";
                 throw;
             }
         },
         1, "Tent: 0 of 1 free on Sun, Mar 9."},
        {"a walk-in check-out", [](Booking& t, const InventoryItem& tent, bool allow) {
             // The tent is in the shop on the 6th, so counting units would let it go. What refuses
             // it is Bob's later booking, met before the due day on the 9th.
             t.rentals.checkout(t.rent(tent, 1, day(9)), allow);
         },
         0, "Tent: 0 of 1 free on Sat, Mar 8."},
        {"a reservation picked up for longer",
         [](Booking& t, const InventoryItem& tent, bool allow) {
             const Reservation own = t.reservations.create(t.book(tent, 1, kToday, day(7)));
             // The reservation ends on the 7th but the rental runs to the 9th, which reaches Bob's
             // days. The loop expects a single clash, Bob's, so a pickup must not count its own
             // reservation against itself.
             t.rentals.checkoutReservation(own.id, t.rent(tent, 1, day(9)), allow);
             EXPECT_EQ(t.reservations.details(own.id)->reservation.status, ReservationStatus::pickedUp);
         },
         1, "Tent: 0 of 1 free on Sat, Mar 8."},
        {"an extension into the days",
         [](Booking& t, const InventoryItem& tent, bool allow) {
             const Rental out = t.rentals.checkout(t.rent(tent, 1, day(7)));
             try {
                 // The rental is already out until the 7th, and its own hold must not appear as a
                 // clash either. Its set-up writes two rows, the rental and its invoice.
                 t.rentals.extendDueDate(out.id, QDateTime(day(9), QTime(0, 0)), allow);
             } catch (...) {
                 EXPECT_EQ(t.rentals.details(out.id)->rental.dueDate, QDateTime(day(7), QTime(0, 0)));
                 throw;
             }
         },
         2, "Tent: 0 of 1 free on Sat, Mar 8."},
    };
    for (const auto& path : paths) {
        const InventoryItem tent = item(QStringLiteral("Tent"), 1);
        const QString bobs = seedReservation(bob, tent, 1, day(8), day(10));
        // Taken afresh for each path, because rows of earlier paths are cancelled or completed but
        // not deleted, and the total grows.
        const qint64 before = rows("reservations") + rows("rentals") + rows("invoices");
        try {
            path.attempt(*this, tent, false);
            ADD_FAILURE() << path.name << ": not refused";
        } catch (const ShortageRefused& refused) {
            ASSERT_EQ(refused.shortages().size(), 1) << path.name;
            const ItemAvailability& shortage = refused.shortages().first();
            EXPECT_EQ(shortage.free, 0) << path.name;
            ASSERT_EQ(shortage.clashes.size(), 1) << path.name;
            EXPECT_EQ(shortage.clashes.first().holderId, bobs) << path.name;
            EXPECT_EQ(shortage.clashes.first().customerName, QStringLiteral("Bob Ray")) << path.name;
            EXPECT_EQ(refused.message(), QString::fromUtf8(path.says)) << path.name;
        }
        // Also shows which step was refused. Had the extension's first check-out been turned away
        // instead, the total would be 2 short.
        EXPECT_EQ(rows("reservations") + rows("rentals") + rows("invoices"), before + path.setUp)
            << path.name << ": the refused step wrote something";
        // What the path set up goes, so the second attempt meets Bob's reservation alone.
        db.execute(QStringLiteral("UPDATE reservations SET status = 'cancelled' WHERE id <> ?"), {bobs});
        db.execute(QStringLiteral("UPDATE rentals SET status = 'completed'"));
        EXPECT_NO_THROW(path.attempt(*this, tent, true)) << path.name;
        // Bob's reservation goes too this time, so no hold is left when the next path starts.
        db.execute(QStringLiteral("UPDATE reservations SET status = 'cancelled'"));
        db.execute(QStringLiteral("UPDATE rentals SET status = 'completed'"));
    }
}

TEST_F(Booking, ACheckOutRentsOnlyUnitsInTheShopAndTheStatusFollowsTheUnitsOut)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 5);
    const Rental two = rentals.checkout(rent(chairs, 2, day(8)));
    // With 2 of 5 out the item still reads as available. It turns to rented only when the last
    // unit leaves, as the check-out of the remaining three shows.
    EXPECT_EQ(statusOf(chairs), ItemStatus::available);
    EXPECT_EQ(availabilityOf(chairs, kToday, day(8)).freeNow(), 3);

    try {
        // Consent covers clashes with bookings, not chairs that are not there: 5 less 2 leaves 3,
        // so 4 are refused even with the flag set.
        rentals.checkout(rent(chairs, 4, day(8)), /*allowShortage=*/true);
        ADD_FAILURE() << "four of three rented";
    } catch (const RefusedChange& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("Only 3 of Chairs are free now."));
    }
    const Rental three = rentals.checkout(rent(chairs, 3, day(8)));
    EXPECT_EQ(statusOf(chairs), ItemStatus::rented);
    try {
        // With no unit left the refusal names the item's status instead of a count.
        rentals.checkout(rent(chairs, 1, day(8)), true);
        ADD_FAILURE() << "a sixth chair rented";
    } catch (const RefusedChange& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("Chairs is no longer available (Rented). Remove it and choose another item."));
    }

    // Two chairs come back while three stay out, so the item leaves the rented status before
    // everything is returned.
    rentals.completeReturn({two.id, QString(), 0, 0, 0, false});
    EXPECT_EQ(statusOf(chairs), ItemStatus::available) << "two back in the shop";
    EXPECT_EQ(availabilityOf(chairs, kToday, day(8)).freeNow(), 2);
    try {
        // The flag is off here, and 3 of 2 would also be a shortage. The message expected is the
        // unit count's, so that check has to answer first.
        rentals.checkout(rent(chairs, 3, day(8)));
        ADD_FAILURE() << "three of two rented";
    } catch (const RefusedChange& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("Only 2 of Chairs are free now."));
    }
    // The status chosen at the return applies to the whole item, though all five chairs are now
    // back.
    rentals.completeReturn({three.id, QString(), 0, 0, 0, /*toUnavailable=*/true});
    EXPECT_EQ(statusOf(chairs), ItemStatus::unavailable);

    // A status set by hand says nothing about the units: they are counted from the rentals.
    const InventoryItem tables = item(QStringLiteral("Tables"), 3);
    rentals.checkout(rent(tables, 1, day(8)));
    db.execute(QStringLiteral("UPDATE inventory_items SET status = 'rented' WHERE id = ?"), {tables.id});
    // One of three tables is out, so two can still go although the row says rented. The same
    // status stopped the sixth chair above only because no chair was left.
    EXPECT_NO_THROW(rentals.checkout(rent(tables, 2, day(8))));
    EXPECT_EQ(availabilityOf(tables, kToday, day(8)).freeNow(), 0);
}

TEST_F(Booking, AReservationReadsAsTheClockMovesAndHoldsNothingOnceMissed)
{
    const InventoryItem tent = item(QStringLiteral("Tent"), 1);
    const Reservation saved = reservations.create(book(tent, 1, day(8), day(10)));
    // Looks in every tab and joins the names found. A reservation listed twice would give two
    // names and one listed nowhere an empty text, and both fail the comparison.
    const auto tabOf = [&](const QDate& today) {
        QStringList tabs;
        const std::pair<ReservationListTab, const char*> all[] = {
            {ReservationListTab::upcoming, "upcoming"}, {ReservationListTab::pickups, "pickups"},
            {ReservationListTab::closed, "closed"}};
        for (const auto& [tab, name] : all) {
            for (const ReservationListEntry& entry : reservations.page(tab, today, std::nullopt, 200)) {
                if (entry.reservation.id == saved.id)
                    tabs << QString::fromLatin1(name);
            }
        }
        return tabs.join(QLatin1Char(','));
    };
    // The reservation runs from the 8th to the 10th. It can still be picked up late on its last
    // day, the 10th, and is missed from the 11th. No row is written in between: only the clock
    // moves.
    const struct {
        QDate today;
        ReservationStage stage;
        const char* tab;
        bool holds;
    } moments[] = {
        {kToday, ReservationStage::upcoming, "upcoming", true},
        {day(8), ReservationStage::pickupToday, "pickups", true},
        {day(9), ReservationStage::pickupLate, "pickups", true},
        {day(10), ReservationStage::pickupLate, "pickups", true},
        {day(11), ReservationStage::missed, "closed", false},
    };
    for (const auto& m : moments) {
        // The stage is read without passing a day, so it goes by the pinned clock, while the tabs
        // are given today. Both must be set to the same day.
        pinClock(m.today);
        const Reservation read = reservations.details(saved.id)->reservation;
        EXPECT_EQ(read.stage(), m.stage) << m.today.toString().toStdString();
        EXPECT_EQ(tabOf(m.today), QString::fromLatin1(m.tab)) << m.today.toString().toStdString();
        // Sat–Tue reaches back over its days: only a reservation still holding meets it.
        EXPECT_EQ(availabilityOf(tent, day(8), day(11)).free, m.holds ? 0 : 1) << m.today.toString().toStdString();
    }
    EXPECT_EQ(label(ReservationStage::missed), QStringLiteral("Missed"));
    // The clock still stands at the 11th from the last round. The new days lie ahead and the tent
    // is free, so only the missed state can refuse this.
    EXPECT_THROW(reservations.update(saved.id, book(tent, 1, day(12), day(13))), RefusedChange) << "a missed one is closed";
}

TEST_F(Booking, ARequestThatCanNeverBeReservedIsRefusedWithItsReason)
{
    const InventoryItem tent = item(QStringLiteral("Tent"), 1);
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 5);
    const InventoryItem sold = item(QStringLiteral("Old canoe"), 1, ItemStatus::sold);
    // Building a request checks nothing; the rules are applied in create. The last case has two
    // lines of 3 chairs, each within the 5 units, so the lines of one item must be added up before
    // they are compared: 6 is more than 5.
    const struct {
        const char* name;
        ReservationRequest request;
        QString says;
    } cases[] = {
        {"pickup in the past", book(tent, 1, day(5), day(8)), QStringLiteral("The pickup day cannot be in the past.")},
        {"return before pickup", book(tent, 1, day(9), day(8)),
         QStringLiteral("The return day cannot be before the pickup day.")},
        {"no lines", {ann.id, day(8), day(9), {}, QString()}, QStringLiteral("Add at least one item.")},
        {"a sold item", book(sold, 1, day(8), day(9)),
         QStringLiteral("Old canoe has been sold. Remove it from the reservation.")},
        {"more than the units", book(chairs, 6, day(8), day(9)), QStringLiteral("Chairs has only 5 unit(s).")},
        {"the units over two lines",
         {ann.id, day(8), day(9), {{chairs.id, chairs.name, 3}, {chairs.id, chairs.name, 3}}, QString()},
         QStringLiteral("Chairs has only 5 unit(s).")},
    };
    for (const auto& c : cases) {
        try {
            // The flag is on to show that consent does not lift these refusals. It covers
            // shortages only.
            reservations.create(c.request, /*allowShortage=*/true);
            ADD_FAILURE() << c.name << ": saved";
        } catch (const RefusedChange& refused) {
            EXPECT_EQ(refused.message(), c.says) << c.name;
        }
    }
    // A refused request must leave neither a reservation nor lines without one.
    EXPECT_EQ(rows("reservations"), 0);
    EXPECT_EQ(rows("reservation_items"), 0);

    // Once picked up or cancelled it can be neither edited nor cancelled again.
    const Reservation cancelled = reservations.create(book(tent, 1, day(8), day(9)));
    reservations.cancel(cancelled.id);
    EXPECT_EQ(reservations.details(cancelled.id)->reservation.status, ReservationStatus::cancelled);
    // Takes the same single tent from the 6th to the 9th without consent, which works only because
    // the cancelled reservation for the 8th and 9th holds nothing.
    const Reservation picked = reservations.create(book(tent, 1, kToday, day(9)));
    rentals.checkoutReservation(picked.id, rent(tent, 1, day(9)));
    for (const QString& id : {cancelled.id, picked.id}) {
        // The tent is out on the second reservation's rental by now, yet the refusal expected
        // speaks of the reservation. Its state must therefore be checked before the units are
        // counted. The 20th and 21st are free, so the days cannot be what stops the edit.
        for (const auto& act : std::initializer_list<std::function<void()>>{
                 [&] { reservations.update(id, book(tent, 1, day(20), day(21))); },
                 [&] { reservations.cancel(id); },
                 [&] { rentals.checkoutReservation(id, rent(tent, 1, day(9))); }}) {
            try {
                act();
                ADD_FAILURE() << "changed after it ended";
            } catch (const RefusedChange& refused) {
                EXPECT_EQ(refused.message(), QStringLiteral("This reservation is no longer active."));
            }
        }
    }
}

TEST_F(Booking, APickupMakesTheRentalAndMarksTheReservationInOneStep)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 5);
    const ReservationRequest request = book(chairs, 4, QDate(2025, 12, 30), QDate(2026, 1, 2));
    const Reservation saved = reservations.create(request);
    // Counts the nights between the two dates, 30 December to 2 January, and not the four calendar
    // days they touch.
    EXPECT_EQ(saved.days(), 3) << "across the new year";

    // Moves to the pickup day before any check-out, since rent() starts each rental at the pinned
    // now.
    pinClock(QDate(2025, 12, 30));
    // Someone took two chairs in the meantime: the pickup cannot hand out four.
    const Rental walkIn = rentals.checkout(rent(chairs, 2, QDate(2025, 12, 30)), /*allowShortage=*/true);
    try {
        // Two of five chairs are out, which leaves 3 for a reservation of 4. Consent does not help
        // here either, because the chairs have to be in the shop to be handed over.
        rentals.checkoutReservation(saved.id, rent(chairs, 4, QDate(2026, 1, 2)), true);
        ADD_FAILURE() << "four of three handed out";
    } catch (const RefusedChange& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("Only 3 of Chairs are free now."));
    }
    // The status shows that the refused pickup left the reservation open, so the same one can be
    // picked up once the walk-in's chairs are back.
    EXPECT_EQ(reservations.details(saved.id)->reservation.status, ReservationStatus::reserved) << "nothing written";
    rentals.completeReturn({walkIn.id, QString(), 0, 0, 0, false});

    const Rental rental = rentals.checkoutReservation(saved.id, rent(chairs, 4, QDate(2026, 1, 2)));
    const ReservationWithDetails picked = *reservations.details(saved.id);
    EXPECT_EQ(picked.reservation.status, ReservationStatus::pickedUp);
    EXPECT_EQ(picked.reservation.rentalId, rental.id);
    // An exact match is possible because the pinned clock stands still between the pickup and this
    // line.
    EXPECT_EQ(picked.pickedUpAt, LocalDateTime(Clock::now()));
    EXPECT_TRUE(picked.availability.isEmpty());
    EXPECT_EQ(statusOf(chairs), ItemStatus::available) << "one chair still in the shop";
    // The rental now holds what the reservation did: one chair free over those days.
    EXPECT_EQ(availabilityOf(chairs, QDate(2025, 12, 30), QDate(2026, 1, 2)).free, 1);
}

TEST_F(Booking, TheStripCountsEachDayAndTheListsSayWhoIsAtRisk)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 4);
    seedOut(bob, chairs, 1, day(1), day(7));
    seedReservation(ann, chairs, 2, day(8), day(10));
    const QList<ItemDay> days = reservations.itemDays(chairs.id, kToday, kToday, 56);
    ASSERT_EQ(days.size(), 56);
    // Finds a day's cell by its distance from today: the 8th is at index 2. Only the 56 days
    // starting today can be asked for.
    const auto cell = [&days](const QDate& d) { return days.at(int(kToday.daysTo(d))); };
    // After the date come the units, then those free, out and reserved: 4 units with 1 out leave
    // 3.
    EXPECT_EQ(cell(kToday), (ItemDay{kToday, 4, 3, 1, 0}));
    // The due day still counts the chair as out, and the 10th below still counts the reserved
    // ones. The strip takes whole days and does not share the handover day.
    EXPECT_EQ(cell(day(7)), (ItemDay{day(7), 4, 3, 1, 0})) << "back on Friday";
    EXPECT_EQ(cell(day(8)), (ItemDay{day(8), 4, 2, 0, 2}));
    EXPECT_EQ(cell(day(10)), (ItemDay{day(10), 4, 2, 0, 2}));
    EXPECT_EQ(cell(day(11)), (ItemDay{day(11), 4, 4, 0, 0}));

    // Overdue from Saturday on: the pickup that day is at risk, the one after a week is not.
    db.execute(QStringLiteral("UPDATE rentals SET status = 'completed'"));
    const InventoryItem tent = item(QStringLiteral("Tent"), 1);
    seedOut(bob, tent, 1, day(1), day(7));
    const QString atRisk = seedReservation(ann, tent, 1, day(9), day(10));
    const QString later = seedReservation(ann, tent, 1, day(16), day(17));
    const InventoryItem canoe = item(QStringLiteral("Canoe"), 1, ItemStatus::unavailable);
    const QString repair = seedReservation(bob, canoe, 1, day(8), day(8));
    // Bob is named by a rental and a reservation, so the delete would be refused with foreign keys
    // on. SQLite ignores this setting inside a transaction, so it has to be changed outside one.
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {bob.id});
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));

    pinClock(day(8));
    const QList<ReservationListEntry> risky = reservations.atRisk(day(8));
    // The canoe's pickup on the 8th comes before the tent's on the 9th. The tent reserved for the
    // 16th is not listed, though the same rental is still out.
    ASSERT_EQ(risky.size(), 2);
    EXPECT_EQ(risky[0].reservation.id, repair);
    EXPECT_EQ(risky[0].customerName, QStringLiteral("Unknown")) << "its customer removed by hand";
    EXPECT_EQ(risky[0].risk, (ReservationRisk{ReservationRisk::Kind::inRepair, QStringLiteral("Canoe"), {}}));
    EXPECT_EQ(risky[1].reservation.id, atRisk);
    // The risk carries the day the rental was due, the 7th. A repair has no such day, so its date
    // above stays empty.
    EXPECT_EQ(risky[1].risk, (ReservationRisk{ReservationRisk::Kind::stillOut, QStringLiteral("Tent"), day(7)}));
    const QList<ReservationListEntry> upcoming = reservations.page(ReservationListTab::upcoming, day(8), std::nullopt, 200);
    const auto laterRow = std::find_if(upcoming.begin(), upcoming.end(),
                                       [&later](const ReservationListEntry& e) { return e.reservation.id == later; });
    // Has to stop the test here, because the next line reads through the iterator.
    ASSERT_NE(laterRow, upcoming.end());
    EXPECT_FALSE(laterRow->risk.has_value());
}

TEST_F(Booking, TheTabsArePagedByPickupDayThenIdAndClosedRunsBackwards)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 100);
    QStringList upcoming;
    // The pickup days run 7, 8, 9, 7, 8, 9, 7, so several reservations share a day and only the id
    // decides between them. With 100 chairs no shortage comes into it.
    for (int i = 0; i < 7; ++i)
        upcoming << seedReservation(ann, chairs, 1, day(7 + i % 3), day(12));
    QStringList closed;
    // Mixes the two ways of being closed: the odd ones are cancelled, and the even ones are still
    // stored as reserved but ended on the 3rd, before today, and so are missed.
    for (int i = 0; i < 5; ++i)
        closed << seedReservation(ann, chairs, 1, day(1 + i % 2), day(3), i % 2 ? QStringLiteral("cancelled")
                                                                              : QStringLiteral("reserved"));
    // Reads a tab two rows at a time, each page starting after the last row of the one before. A
    // row skipped or repeated between pages changes the list. Seven rows come as 2, 2, 2 and 1.
    const auto walk = [&](ReservationListTab tab) {
        QStringList ids;
        std::optional<PageCursor> after;
        for (;;) {
            const QList<ReservationListEntry> page = reservations.page(tab, kToday, after, 2);
            for (const ReservationListEntry& e : page)
                ids << e.reservation.id;
            // A short page is the last one. Returning here also keeps last() from being called on
            // an empty page.
            if (page.size() < 2)
                return ids;
            after = ReservationRepository::cursorOf(page.last());
        }
    };
    const auto ordered = [&](QStringList ids, bool descending) {
        // Sorts by the pair of pickup day and id, and the closed tab reverses both parts. Ids are
        // random, so the expected order can only be worked out after seeding.
        std::sort(ids.begin(), ids.end(), [&](const QString& a, const QString& b) {
            const auto key = [&](const QString& id) {
                return std::pair{reservations.details(id)->reservation.firstDay, id};
            };
            return descending ? key(b) < key(a) : key(a) < key(b);
        });
        return ids;
    };
    EXPECT_EQ(walk(ReservationListTab::upcoming), ordered(upcoming, false));
    EXPECT_EQ(walk(ReservationListTab::closed), ordered(closed, true));
    EXPECT_TRUE(walk(ReservationListTab::pickups).isEmpty());
    const QList<ReservationListEntry> first = reservations.page(ReservationListTab::upcoming, kToday, std::nullopt, 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].customerName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(first[0].lineCount, 1);
}

// Pickups lists every reservation still reserved whose days reach today, however early its
// pickup day, and a status name from a newer program in any place among the known names
// counts as reserved; a page at a time gives the same rows in the same order.
TEST_F(Booking, PickupsListsWhatReachesTodayWhateverItsStatusName)
{
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 100);
    // All of these start on or before the 6th and end on or after it. They are not listed in the
    // order expected: four share the 6th as pickup day, and their random ids decide among them.
    const QStringList expected{
        seedReservation(ann, chairs, 1, day(1), day(20)),
        seedReservation(ann, chairs, 1, day(5), day(6), QStringLiteral("aside")),      // before "cancelled"
        seedReservation(ann, chairs, 1, day(6), day(6)),
        seedReservation(ann, chairs, 1, day(6), day(9), QStringLiteral("deferred")),   // between "cancelled" and "pickedUp"
        seedReservation(ann, chairs, 1, day(6), day(6), QStringLiteral("quoted")),     // between "pickedUp" and "reserved"
        seedReservation(ann, chairs, 1, day(6), day(7), QStringLiteral("waitlisted")), // after "reserved"
    };
    seedReservation(ann, chairs, 1, day(2), day(5));                                 // missed
    seedReservation(ann, chairs, 1, day(7), day(8));                                 // upcoming
    seedReservation(ann, chairs, 1, day(6), day(6), QStringLiteral("cancelled"));
    // Its days cover today, so only its status keeps it out of the list.
    seedReservation(ann, chairs, 1, day(1), day(9), QStringLiteral("pickedUp"));
    const auto key = [&](const QString& id) { return std::pair{reservations.details(id)->reservation.firstDay, id}; };
    QStringList ordered = expected;
    // The day comes first and the id settles ties, the same order a cursor has to resume from.
    std::sort(ordered.begin(), ordered.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });

    QStringList whole;
    for (const ReservationListEntry& e : reservations.page(ReservationListTab::pickups, kToday, std::nullopt, 200))
        whole << e.reservation.id;
    EXPECT_EQ(whole, ordered);
    QStringList paged;
    std::optional<PageCursor> after;
    // Stops at an empty page rather than a short one, so the six rows take three full pages and
    // one more read. The condition also makes sure last() has a row to return.
    for (QList<ReservationListEntry> page; (page = reservations.page(ReservationListTab::pickups, kToday, after, 2)).size() > 0;) {
        for (const ReservationListEntry& e : page)
            paged << e.reservation.id;
        after = ReservationRepository::cursorOf(page.last());
    }
    EXPECT_EQ(paged, ordered);
}

// The holds a check answers with carry their customers' names, read for them alone; a
// customer removed by hand reads "Unknown", a hold apart from the stretch is not answered.
TEST_F(Booking, TheHoldsAnsweredNameTheirCustomers)
{
    const InventoryItem tent = item(QStringLiteral("Tent"), 1);
    const InventoryItem chairs = item(QStringLiteral("Chairs"), 5);
    // A third customer, so that removing her leaves Ann's and Bob's names to be found.
    const Customer cy = seedCustomer(db, QStringLiteral("Cy Moe"));
    seedReservation(ann, tent, 1, day(8), day(9));
    seedReservation(cy, chairs, 2, day(10), day(12));
    seedOut(bob, chairs, 1, day(1), day(8));
    seedOut(bob, tent, 1, day(1), day(3));
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {cy.id});
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));

    // The chairs' holds meet the stretch at its ends only: Bob's is due on the 8th and Cy's begins
    // on the 10th. Ann's tent covers the 8th and 9th and clashes. Bob's overdue tent is taken as
    // back on the 6th, before the stretch.
    const QList<ItemAvailability> all = reservations.availability(std::nullopt, {day(8), day(10)}, std::nullopt, kToday);
    // The member pointer chooses which list of holds to read, so one lambda serves both clashes
    // and touches.
    const auto names = [&all](const InventoryItem& what, QList<Hold> ItemAvailability::*holds) {
        QStringList found;
        for (const ItemAvailability& a : all) {
            if (a.itemId == what.id) {
                for (const Hold& hold : a.*holds)
                    found << hold.customerName;
            }
        }
        return found.join(QLatin1Char(','));
    };
    // An item missing from the answer would also give an empty text below. Knowing that both items
    // came makes those empty results mean that there are no holds.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(names(tent, &ItemAvailability::clashes), QStringLiteral("Ann Lee"));
    EXPECT_EQ(names(tent, &ItemAvailability::touches), QString()) << "overdue, back before the stretch";
    EXPECT_EQ(names(chairs, &ItemAvailability::clashes), QString());
    EXPECT_EQ(names(chairs, &ItemAvailability::touches), QStringLiteral("Bob Ray,Unknown"));
}

} // namespace

// Two copies of the program on one shop file, both taking the last unit of an item at the
// same moment: the availability check and the write are one transaction, so every round
// exactly one of them rents, sells or reserves it and the other is refused.
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/shortage_refused.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Seeds a shop with one item per round, each with a single free unit, then forks two processes
// that open it separately and go for the same item as soon as both have reached a barrier. Each
// process notes in shared memory how its attempt ended. The parent waits for both, checks that
// each round had one winner and one refusal, and then reads the shop file to see that the stock
// agrees. The seeding connection is closed before the fork, since an SQLite connection must not be
// carried into a child.
constexpr int kRounds = 100;

// Zero is NotRun, so a round that a counter never reached shows as such in the cleared memory and
// fails the check.
enum Outcome : int { NotRun = 0, Won, Refused, Failed };

// Lives in memory both children share with the parent.
struct Meeting {
    // The barrier must itself lie in the shared memory, or each child would wait on a copy of its
    // own.
    pthread_barrier_t barrier;
    // Indexed by round, then counter. Each child writes only its own column and the parent reads
    // after both have exited, so no lock is needed.
    int outcome[kRounds][2];
};

struct Shop {
    QString path;
    QString customerId;
    QStringList itemIds;
};

// One item per round, of `units` units with all but one already out on a rental.
Shop seedShop(const QString& path, qint64 units)
{
    Shop shop{path, {}, {}};
    auto db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    shop.customerId = seedCustomer(*db, QStringLiteral("Ann Lee")).id;
    for (int round = 0; round < kRounds; ++round) {
        const QString itemId = seedItem(*db, QStringLiteral("Tent %1").arg(round)).id;
        shop.itemIds << itemId;
        // A single unit is free as seeded and needs no rental to use up the others.
        if (units < 2)
            continue;
        // With 3 units the item gets quantity 3 and the rental line below takes 2, which leaves 1
        // for the two counters.
        db->update(QStringLiteral("inventory_items"), {{QStringLiteral("quantity"), units}}, QStringLiteral("id = ?"), {itemId});
        const Rental out = seedRental(*db, shop.customerId, QDateTime::currentDateTime().addDays(5));
        const RentalItem line = seedRentalLine(*db, out.id, itemId);
        db->update(QStringLiteral("rental_items"), {{QStringLiteral("quantity"), units - 1}}, QStringLiteral("id = ?"), {line.id});
    }
    return shop;
}

using Attempt = void (*)(AppDatabase& db, const Shop& shop, const QString& itemId);

// What a check-out and a sale go through, over one counter's connection.
struct Counter {
    explicit Counter(AppDatabase& db) : db(db) {}
    // Must stay the first member: the repositories below are initialised from it, and members are
    // initialised in the order they are declared.
    AppDatabase& db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
};

void checkOut(AppDatabase& db, const Shop& shop, const QString& itemId)
{
    Counter counter(db);
    CheckoutRequest request;
    request.customerId = shop.customerId;
    request.lines = {{itemId, QStringLiteral("Tent"), 1, 1500, RateUnit::day}};
    request.startDate = QDateTime::currentDateTime();
    request.dueDate = request.startDate.addDays(2);
    // Two units of the day rate, matching the due date two days after the start.
    request.units = 2;
    RentalRepository(db, counter.inventory, counter.billing, counter.settings).checkout(request);
}

void sell(AppDatabase& db, const Shop& shop, const QString& itemId)
{
    Counter counter(db);
    SaleRequest request;
    request.customerId = shop.customerId;
    request.lines = {{itemId, QStringLiteral("Tent"), 1, 9000}};
    request.saleDate = QDateTime::currentDateTime();
    SaleRepository(db, counter.inventory, counter.billing, counter.settings).create(request);
}

void reserve(AppDatabase& db, const Shop& shop, const QString& itemId)
{
    const QDate today = QDate::currentDate();
    // Starts today and runs two days on, the same days as checkOut asks for, so the two compete
    // for the unit.
    ReservationRepository(db).create({shop.customerId, today, today.addDays(2), {{itemId, QStringLiteral("Tent"), 1}}, {}});
}

// One counter: its own connection, meeting the other at the barrier before every round.
[[noreturn]] void runCounter(const Shop& shop, Meeting* meeting, int counter, Attempt attempt)
{
    int status = 0;
    try {
        // Opened after the fork, so each counter has a connection of its own, as two running
        // programs would.
        auto db = AppDatabase::openAt(shop.path, AppDatabase::Mode::Inline);
        for (int round = 0; round < kRounds; ++round) {
            // Neither counter goes on until both are here. Whatever an attempt throws is caught
            // within its round, because a counter that left the loop early would keep the other
            // waiting.
            pthread_barrier_wait(&meeting->barrier);
            try {
                attempt(*db, shop, shop.itemIds[round]);
                meeting->outcome[round][counter] = Won;
            } catch (const ShortageRefused&) {
                meeting->outcome[round][counter] = Refused;
            } catch (const RefusedChange& refused) {
                // A change can be refused for other reasons too. Only a message that speaks of the
                // missing unit counts as losing the race; any other becomes Failed, so an
                // unrelated refusal cannot pass for a correct one.
                const bool told = refused.message().contains(QStringLiteral("is no longer available"))
                    || refused.message().contains(QStringLiteral("is out on a rental"))
                    || refused.message().contains(QStringLiteral("are free now"));
                meeting->outcome[round][counter] = told ? Refused : Failed;
            } catch (...) {
                // Any other error, such as one from a locked database, is a failure and not a
                // refusal.
                meeting->outcome[round][counter] = Failed;
            }
        }
    } catch (...) {
        status = 1;
    }
    // No destructors of the parent's state in the child.
    _exit(status);
}

void race(Attempt first, Attempt second, const char* what, qint64 units = 1)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Shop shop = seedShop(dir.filePath(QStringLiteral("tallimor.db")), units);

    // Shared and anonymous: ordinary memory is copied on a write after the fork, and the parent
    // would never see the outcomes.
    auto* meeting = static_cast<Meeting*>(
        mmap(nullptr, sizeof(Meeting), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(meeting, MAP_FAILED);
    *meeting = {};
    pthread_barrierattr_t shared;
    pthread_barrierattr_init(&shared);
    // By default a barrier serves only the threads of one process.
    pthread_barrierattr_setpshared(&shared, PTHREAD_PROCESS_SHARED);
    ASSERT_EQ(pthread_barrier_init(&meeting->barrier, &shared, 2), 0);
    pthread_barrierattr_destroy(&shared);

    const Attempt attempts[2] = {first, second};
    pid_t children[2];
    for (int counter = 0; counter < 2; ++counter) {
        children[counter] = fork();
        ASSERT_GE(children[counter], 0);
        // The child never comes back from this call, so it neither forks again nor runs the checks
        // below.
        if (children[counter] == 0)
            runCounter(shop, meeting, counter, attempts[counter]);
    }
    // Both must have ended before the outcomes are read and the barrier is destroyed.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": a counter could not open the shop";
    }

    int doubled = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int a = meeting->outcome[round][0];
        const int b = meeting->outcome[round][1];
        // Counted apart from the check below, so that a unit given out twice stands out from
        // rounds that failed in another way.
        doubled += a == Won && b == Won;
        EXPECT_TRUE((a == Won && b == Refused) || (a == Refused && b == Won))
            << what << ", round " << round << ": outcomes " << a << " and " << b;
    }
    EXPECT_EQ(doubled, 0) << what;
    pthread_barrier_destroy(&meeting->barrier);
    munmap(meeting, sizeof(Meeting));

    // The file agrees: every item's last unit went out once, to one rental, sale or
    // reservation.
    auto db = AppDatabase::openAt(shop.path, AppDatabase::Mode::Inline);
    // Adds up rented units, sale lines and reserved units; a sale line counts as one because sell
    // takes one unit. With 3 units, 2 from the seeded rental and 1 from the winner make 3.
    const Rows held = db->rawQuery(QStringLiteral(
        "SELECT i.id, i.quantity, (SELECT COALESCE(SUM(ri.quantity), 0) FROM rental_items ri WHERE ri.item_id = i.id) "
        "+ (SELECT COUNT(*) FROM sale_items si WHERE si.item_id = i.id) "
        "+ (SELECT COALESCE(SUM(li.quantity), 0) FROM reservation_items li WHERE li.item_id = i.id) AS held "
        "FROM inventory_items i"));
    ASSERT_EQ(held.size(), kRounds);
    // Equality catches both errors: with one unit, 2 held means it went out twice, 0 that a
    // reported win was never written.
    for (const Row& row : held)
        EXPECT_EQ(row.value(QStringLiteral("held")).toInt(), row.value(QStringLiteral("quantity")).toInt())
            << what << ": " << row.value(QStringLiteral("id")).toString().toStdString();
}

TEST(TwoCounters, OneItemIsRentedOnceWhenTwoCheckOutAtTheSameMoment)
{
    race(&checkOut, &checkOut, "two check-outs");
}

TEST(TwoCounters, AnItemIsEitherRentedOrSoldWhenBothHappenAtTheSameMoment)
{
    race(&checkOut, &sell, "a check-out and a sale");
}

TEST(TwoCounters, TheLastUnitIsRentedOnceWhenTwoCheckOutAtTheSameMoment)
{
    race(&checkOut, &checkOut, "two check-outs of the last of three", 3);
}

TEST(TwoCounters, TheLastUnitIsReservedOnceWhenTwoReserveAtTheSameMoment)
{
    // Each call seeds a new shop in its own directory, so the second race is untouched by the
    // first.
    race(&reserve, &reserve, "two reservations");
    race(&reserve, &reserve, "two reservations of the last of three", 3);
}

TEST(TwoCounters, TheLastUnitIsEitherRentedOrReservedWhenBothHappenAtTheSameMoment)
{
    race(&checkOut, &reserve, "a check-out and a reservation of the last of three", 3);
}

} // namespace

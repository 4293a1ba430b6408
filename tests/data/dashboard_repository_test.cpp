/*
 * Checks the figures and rental lists that one load of the dashboard gathers from items, rentals,
 * customers and invoices. Tests seed rows directly, fix the clock where due dates matter, call
 * load once the data is in place and compare the snapshot. The clock decides whether an active
 * rental is due today or overdue, so a test that leaves it running cannot say anything about those
 * lists unless they are empty. One test also records the SQL that load runs, to hold it to reading
 * customer names along with the rentals.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/dashboard_repository.h"
#include "data/repositories/inventory_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Order is kept, so the overdue list can be checked for its sorting too.
QStringList idsOf(const QList<RentalAlert>& alerts)
{
    QStringList ids;
    for (const RentalAlert& alert : alerts)
        ids << alert.rental.id;
    return ids;
}

QStringList namesOf(const QList<RentalAlert>& alerts)
{
    QStringList names;
    for (const RentalAlert& alert : alerts)
        names << alert.customerName;
    return names;
}

class DashboardRepositoryTest : public ::testing::Test {
protected:
    // Declaration order is initialisation order: the dashboard repository takes the two other
    // repositories, and the customer is seeded through db, so each must come after what it uses.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    DashboardRepository repo{db, inventory, billing};
    Customer customer = seedCustomer(db);
};

TEST_F(DashboardRepositoryTest, EmptyDatabaseGivesZeroEverywhere)
{
    const DashboardSnapshot snapshot = repo.load();
    EXPECT_EQ(snapshot.totalItems, 0);
    // The keys are compared on their own because QMap::value gives 0 for a missing key too, so a
    // status left out of the map would otherwise go unnoticed.
    EXPECT_EQ(snapshot.countsByStatus.keys(), enumValues<ItemStatus>());
    for (const qint64 count : snapshot.countsByStatus)
        EXPECT_EQ(count, 0);
    EXPECT_TRUE(snapshot.dueToday.isEmpty());
    EXPECT_TRUE(snapshot.overdue.isEmpty());
    EXPECT_EQ(snapshot.unpaidCents, 0);
}

TEST_F(DashboardRepositoryTest, TotalCountsSoldItemsToo)
{
    // Three of the six items are sold. The four accessors below add up to 2 + 1 + 0 + 0 = 3, so a
    // total built from them would miss the sold ones.
    for (ItemStatus status : {ItemStatus::available, ItemStatus::available, ItemStatus::rented, ItemStatus::sold,
                              ItemStatus::sold, ItemStatus::sold})
        seedItem(db, QStringLiteral("Item"), status);

    const DashboardSnapshot snapshot = repo.load();
    EXPECT_EQ(snapshot.totalItems, 6);
    EXPECT_EQ(snapshot.available(), 2);
    EXPECT_EQ(snapshot.rented(), 1);
    EXPECT_EQ(snapshot.forSale(), 0);
    EXPECT_EQ(snapshot.unavailable(), 0);
    EXPECT_EQ(snapshot.countsByStatus.value(ItemStatus::sold), 3);
}

TEST_F(DashboardRepositoryTest, DueTodayTurnsOverdueAfterTheLastSecondOfTheDueDay)
{
    // Due at 09:00, yet the hour plays no part in the cases below: at 23:59:59 the same day the
    // rental is still due today.
    const Rental rental = seedRental(db, customer.id, localTime(2025, 5, 6, 9, 0));
    struct Case {
        QDateTime now;
        bool dueToday;
        bool overdue;
    };
    // The change comes at midnight. One second before 6 May the rental is in neither list, through
    // 6 May it is due today, and from 7 May 00:00:00 it is overdue and no longer due today.
    const Case cases[] = {
        {localTime(2025, 5, 5, 23, 59, 59), false, false},
        {localTime(2025, 5, 6, 0, 0, 0), true, false},
        {localTime(2025, 5, 6, 23, 59, 59), true, false},
        {localTime(2025, 5, 7, 0, 0, 0), false, true},
        {localTime(2025, 5, 9, 12, 0, 0), false, true},
    };
    for (const Case& c : cases) {
        // Must be in place before load, which takes the current time from it. It ends with the
        // pass, before the next case sets its own.
        ScopedFixedClock clock(c.now);
        const DashboardSnapshot snapshot = repo.load();
        const QString when = c.now.toString(Qt::ISODate);
        EXPECT_EQ(idsOf(snapshot.dueToday), c.dueToday ? QStringList{rental.id} : QStringList{}) << qPrintable(when);
        EXPECT_EQ(idsOf(snapshot.overdue), c.overdue ? QStringList{rental.id} : QStringList{}) << qPrintable(when);
    }
}

TEST_F(DashboardRepositoryTest, ListsOnlyActiveRentalsAndOverdueEarliestFirst)
{
    ScopedFixedClock clock(localTime(2025, 5, 10, 12, 0));
    // Seeded in the order 7, 5, 9 May, so neither insertion order nor its reverse gives the
    // expected 5, 7, 9.
    const Rental late2 = seedRental(db, customer.id, localTime(2025, 5, 7, 10, 0));
    const Rental late5 = seedRental(db, customer.id, localTime(2025, 5, 5, 10, 0));
    const Rental late1 = seedRental(db, customer.id, localTime(2025, 5, 9, 18, 0));
    const Rental today = seedRental(db, customer.id, localTime(2025, 5, 10, 18, 0));
    seedRental(db, customer.id, localTime(2025, 5, 11, 9, 0)); // due tomorrow: in neither list
    // These due dates would put an active rental in the due-today list (10 May) and the overdue
    // list (1 May), so only the status keeps the closed ones out.
    for (RentalStatus closed : {RentalStatus::completed, RentalStatus::cancelled}) {
        seedRental(db, customer.id, localTime(2025, 5, 10, 9, 0), closed);
        seedRental(db, customer.id, localTime(2025, 5, 1, 9, 0), closed);
    }

    const DashboardSnapshot snapshot = repo.load();
    EXPECT_EQ(idsOf(snapshot.dueToday), QStringList{today.id});
    EXPECT_EQ(idsOf(snapshot.overdue), QStringList({late5.id, late2.id, late1.id}));
}

TEST_F(DashboardRepositoryTest, AlertRowsCarryTheirCustomersNamesFromTheSameRead)
{
    ScopedFixedClock clock(localTime(2025, 5, 10, 12, 0));
    const Customer grace = seedCustomer(db, QStringLiteral("Grace Hopper"));
    const Customer gone = seedCustomer(db, QStringLiteral("Gone Away"));
    const Rental adaLate = seedRental(db, customer.id, localTime(2025, 5, 8, 10, 0));
    const Rental graceLate = seedRental(db, grace.id, localTime(2025, 5, 2, 10, 0));
    const Rental graceToday = seedRental(db, grace.id, localTime(2025, 5, 10, 17, 0));
    const Rental goneToday = seedRental(db, gone.id, localTime(2025, 5, 10, 9, 0));
    // A customer row gone from under its rental: only possible with the foreign keys off, as
    // an older file might hold it.
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // With the foreign keys on, the rental that names this customer would block the delete.
    db.remove(QStringLiteral("customers"), QStringLiteral("id = ?"), {gone.id});
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));

    QStringList statements;
    // Attached after the seeding, so the list holds only what load runs.
    db.observeStatements([&statements](const QString& sql, const QVariantList&) { statements << sql; });
    const DashboardSnapshot snapshot = repo.load();
    // The observer refers to the local list above while db belongs to the fixture and outlives it,
    // so it has to be detached before the test ends.
    db.observeStatements({});

    // Grace's rental was due on 2 May and Ada's on 8 May, so Grace comes first although she was
    // seeded second. The names must follow the same order.
    EXPECT_EQ(idsOf(snapshot.overdue), QStringList({graceLate.id, adaLate.id}));
    EXPECT_EQ(namesOf(snapshot.overdue), QStringList({QStringLiteral("Grace Hopper"), QStringLiteral("Ada Lovelace")}));
    const QStringList dueTodayIds = idsOf(snapshot.dueToday);
    // Compared as a set because this test does not fix an order for rentals due on the same day.
    const QSet<QString> dueToday(dueTodayIds.cbegin(), dueTodayIds.cend());
    EXPECT_EQ(dueToday, QSet<QString>({graceToday.id, goneToday.id}));
    for (const RentalAlert& alert : snapshot.dueToday)
        EXPECT_EQ(alert.customerName, alert.rental.id == goneToday.id ? QStringLiteral("Customer")
                                                                      : QStringLiteral("Grace Hopper"));
    // The names come with the rentals, not with a statement of their own.
    for (const QString& sql : statements)
        EXPECT_FALSE(sql.contains(QStringLiteral("FROM customers"))) << sql.toStdString();
}

TEST_F(DashboardRepositoryTest, UnpaidTotalComesFromOpenInvoices)
{
    // What counts is the part still owed: 10000 - 4000 = 6000 and 2500 - 0 = 2500 make 8500. The
    // paid invoice adds nothing, and counting the refunded one would give 15500.
    seedInvoice(db, customer.id, {.totalCents = 10000, .paidCents = 4000, .status = InvoiceStatus::partial});
    seedInvoice(db, customer.id, {.totalCents = 2500, .paidCents = 0, .status = InvoiceStatus::sent});
    seedInvoice(db, customer.id, {.totalCents = 9000, .paidCents = 9000, .status = InvoiceStatus::paid});
    seedInvoice(db, customer.id, {.totalCents = 7000, .paidCents = 0, .status = InvoiceStatus::refunded});

    EXPECT_EQ(repo.load().unpaidCents, 8500);
}

} // namespace

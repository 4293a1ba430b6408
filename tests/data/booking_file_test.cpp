// A shop file with reservations, as an earlier program and a later one meet it: backed up and
// restored with its bookings, deletes refused while a booking names the row, and a status
// name this program does not know still holding its items.
#include "core/clock.h"
#include "data/app_database.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "data/database_error.h"
#include "data/repositories/booking.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/shortage_refused.h"
#include "support/repository_fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Each test gets its own shop folder holding one customer, one tent and one reservation for 8–10
// March. Members are destroyed in reverse order, so the database closes before the temporary
// folder under it is removed, and the clock already stands at 6 March when SetUp books.
class BookingFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        paths = {dir.filePath(QStringLiteral("shop/tallimor.db")), dir.filePath(QStringLiteral("shop/files")),
                 dir.filePath(QStringLiteral("shop/backups"))};
        // Creates the missing parent as well, so shop/ exists by the time the database file is
        // opened inside it.
        QDir().mkpath(paths.files);
        db = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        customer = seedCustomer(*db, QStringLiteral("Ann Lee"));
        tent = seedItem(*db, QStringLiteral("Tent"));
        saved = ReservationRepository(*db).create({customer.id, QDate(2025, 3, 8), QDate(2025, 3, 10),
                                                   {{tent.id, tent.name, 1}}, QStringLiteral("Side door")});
    }

    QTemporaryDir dir;
    ShopPaths paths;
    std::unique_ptr<AppDatabase> db;
    ScopedFixedClock clock{localTime(2025, 3, 6, 10, 0)};
    Customer customer;
    InventoryItem tent;
    Reservation saved;
};

TEST_F(BookingFile, ABackupRestoredKeepsItsReservations)
{
    // The database stays open while the backup is taken. From here only the backup's path is
    // passed on, so the staged copy can get its rows from nowhere else.
    const QString backup = makeBackup(paths, localTime(2025, 3, 6, 10, 30)).databasePath;
    const QString staged = dir.filePath(QStringLiteral("staged.db"));
    ASSERT_NO_THROW(prepareRestoreCopy(backup, staged));

    auto restored = AppDatabase::openAt(staged, AppDatabase::Mode::Inline);
    const auto details = ReservationRepository(*restored).details(saved.id);
    ASSERT_TRUE(details.has_value());
    // Compares the whole reservation with what create returned, not just its id, so a field lost
    // on the way through backup and restore shows here.
    EXPECT_EQ(details->reservation, saved);
    ASSERT_EQ(details->items.size(), 1);
    EXPECT_EQ(details->items.first().itemId, tent.id);
    // SQLite stores no SQL text for the indexes it makes itself for primary keys and unique
    // columns, so the last condition leaves only those made by a CREATE INDEX. The LIKE covers
    // both reservations and reservation_items.
    const Rows indexes = restored->rawQuery(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'reservation%' AND sql IS NOT NULL"));
    EXPECT_EQ(indexes.size(), 5) << "the restore made the booking indexes again";
}

TEST_F(BookingFile, AnItemOrCustomerABookingNamesCannotBeDeleted)
{
    // Wrapping each lambda in std::function gives the two one type, which the braced list needs.
    for (const auto& attempt : {std::function<void()>([&] { InventoryRepository(*db).remove(tent.id); }),
                                std::function<void()>([&] { CustomerRepository(*db).remove(customer.id); })}) {
        try {
            attempt();
            ADD_FAILURE() << "deleted while a reservation names it";
        } catch (const DatabaseError& error) {
            // The extended code tells a foreign key refusal from other broken constraints, such as
            // a duplicate key.
            EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_FOREIGNKEY);
        }
    }
    EXPECT_TRUE(ReservationRepository(*db).details(saved.id).has_value());
}

TEST_F(BookingFile, AStatusNameFromANewerProgramReadsAsReservedAndKeepsHolding)
{
    db->execute(QStringLiteral("UPDATE reservations SET status = 'onHold' WHERE id = ?"), {saved.id});
    const ReservationRepository reservations(*db);
    EXPECT_EQ(reservations.details(saved.id)->reservation.status, ReservationStatus::reserved);
    const QList<ReservationListEntry> upcoming =
        reservations.page(ReservationListTab::upcoming, QDate(2025, 3, 6), std::nullopt, 200);
    ASSERT_EQ(upcoming.size(), 1);
    EXPECT_EQ(upcoming.first().reservation.id, saved.id);
    // 9 March lies inside the stored 8–10 March, so this is refused only if the reservation with
    // the unknown status still counts against the tent.
    EXPECT_THROW(reservations.create({customer.id, QDate(2025, 3, 9), QDate(2025, 3, 9), {{tent.id, tent.name, 1}}, {}}),
                 ShortageRefused);
}

// The reads every check runs find their rows through the holding index and the rentals'
// status, never by walking a whole table.
TEST_F(BookingFile, TheHoldReadsSearchTheirIndexes)
{
    // SQLite answers EXPLAIN QUERY PLAN with one row for each step and does not run the query
    // itself. Joining the steps lets a check look for its text anywhere in the plan.
    const auto plan = [&](const QString& sql, const QVariantList& args) {
        QStringList steps;
        for (const Row& row : db->rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
            steps << row.value(QStringLiteral("detail")).toString();
        return steps.join(QLatin1Char('\n'));
    };
    const QVariantList days{QStringLiteral("2025-03-13"), QStringLiteral("2025-03-06"), QString()};
    const QString reservations = plan(booking::reservationHoldsSql(-1), days);
    // SEARCH means rows are found through the index, where SCAN would mean walking them. The
    // bracket shows both columns at work: equality on status, then a range on first_day. The text
    // also contains the query's alias, so renaming r or the index breaks this check.
    EXPECT_TRUE(reservations.contains(QStringLiteral("SEARCH r USING INDEX idx_reservations_holding (status=? AND first_day<?)")))
        << reservations.toStdString();
    EXPECT_TRUE(reservations.contains(QStringLiteral("SEARCH li USING INDEX idx_reservation_items_reservation")))
        << reservations.toStdString();
    const QString rentals = plan(booking::rentalHoldsSql(-1), {});
    EXPECT_TRUE(rentals.contains(QStringLiteral("SEARCH r USING INDEX idx_rentals_status (status=?)"))) << rentals.toStdString();
}

} // namespace

// The backup service of the running program: the daily backup, restoring a backup into the
// open shop with its images, and refusing what cannot be restored.
#include "core/clock.h"
#include "data/app_database.h"
#include "backups/backup_check.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "data/repositories/settings_repository.h"
#include "data/revenue_changes.h"
#include "backups/backup_service.h"
#include "support/backup_faults.h"
#include "support/file_bytes.h"
#include "support/future_wait.h"
#include "support/repository_fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tallimor {
namespace {

using test::failureOf;
using test::localTime;
using test::waitForFuture;

// Runs `sql` on the file at `path` through a connection of its own, as a hand-edited or
// hostile backup would have been written; answers SQLite's result.
int editFile(const QString& path, const char* sql)
{
    // sqlite3_exec runs the statements of `sql` in order and stops at the first that fails, so the
    // result speaks for the whole script. The connection is closed before the function returns, so
    // the edit is in the file when a restore reads it.
    sqlite3* handle = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &handle);
    const int result = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return result;
}

// The names in the backups folder, to see that a refused restore left it as it was.
QStringList folderListing(const QString& folder)
{
    // Hidden names are listed too, so a leftover whose name starts with a dot would show. The sort
    // by name lets two listings be compared with ==.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Gives each test a shop of its own in a temporary folder, with three customers in it; many of the
// counts below start from that 3. The tests talk to the service through futures and look at the
// shop through the same open database, so they also see whether that connection follows a restore.
class BackupServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        paths = {dir.filePath(QStringLiteral("tallimor.db")), dir.filePath(QStringLiteral("files")),
                 dir.filePath(QStringLiteral("backups"))};
        // The images folder is made here but the backups folder is not: the first backup has to
        // create it, and one test puts a plain file in its place.
        QDir().mkpath(paths.files);
        // The database is shared because it is handed to every service a test makes, while the
        // fixture goes on querying it.
        database = std::shared_ptr<AppDatabase>(AppDatabase::openAt(paths.database));
        service = makeService();
        addCustomers(3);
    }

    void TearDown() override
    {
        // Both owners let go of the database here, the service first, so the files are closed
        // before the temporary folder is removed. A test may have reset them already; resetting an
        // empty pointer does nothing.
        service.reset();
        database.reset();
    }

    std::unique_ptr<BackupService> makeService()
    {
        // The paths are copied into the callable, so it does not point back into the fixture. A
        // later change to `paths` would not reach a service already made.
        return std::make_unique<BackupService>(database, [p = paths] { return p; });
    }

    void addCustomers(int count)
    {
        test::answerFromDatabase(*database, [count](AppDatabase& db) {
            for (int i = 0; i < count; ++i)
                test::seedCustomer(db);
        });
    }

    qint64 customers()
    {
        // Counts through the connection that was open all along, not by opening the file again.
        // After a restore the answer therefore also shows that the running program sees the
        // restored rows.
        return test::answerFromDatabase(*database, [](AppDatabase& db) { return test::countRows(db, QStringLiteral("customers")); });
    }

    template <typename T>
    T finished(QFuture<T> future)
    {
        // This is an EXPECT because ASSERT cannot be used in a function that returns a value. An
        // exception kept in the future is thrown again by result() or waitForFinished(), so a
        // backup that fails unexpectedly fails the test. The branch is chosen at compile time
        // because a QFuture<void> has no result().
        EXPECT_TRUE(waitForFuture(future));
        if constexpr (!std::is_void_v<T>)
            return future.result();
        else
            future.waitForFinished();
    }

    // Declared first and so destroyed last, after the database and the service that have files
    // open in it.
    QTemporaryDir dir;
    ShopPaths paths;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<BackupService> service;
};

// Being due is a matter of the calendar date, not of hours passed. The first call on the 16th
// makes a backup, the call at 23:59:59 does not, and the call two seconds later, on the 17th,
// does: two backups in all.
TEST_F(BackupServiceTest, TheAutomaticBackupIsMadeAtMostOnceADayAcrossRestarts)
{
    {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
        EXPECT_TRUE(finished(service->backUpIfDue()).has_value());
    }
    {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 23, 59, 59));
        // An empty result means that nothing was due. It is a success, not a failure, so
        // finished() does not throw here.
        EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
        // A new service remembers nothing of the old one, so its answer has to come from what is
        // on disk.
        service = makeService(); // the next start of the same day
        EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    }
    {
        const ScopedFixedClock clock(localTime(2026, 12, 17, 0, 0, 1));
        const auto made = finished(service->backUpIfDue());
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(made->takenAt, localTime(2026, 12, 17, 0, 0, 1));
    }
    EXPECT_EQ(listBackups(paths.backups).size(), 2);
}

// The shop is changed in three ways after the backup: rows are added, one image is overwritten and
// another is new. The restore has to undo all three, and what it replaces must itself be found in
// a backup.
TEST_F(BackupServiceTest, ARestoreBringsBackTheRowsAndImagesAfterBackingUpTheCurrentData)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "first"));
    QList<BackupService::Activity> seen;
    double lastProgress = 0;
    // The activity is read when the signal arrives, so `seen` holds the order in which the states
    // were observed. These lambdas refer to locals of the test, which does not replace the service
    // while it runs.
    QObject::connect(service.get(), &BackupService::activityChanged, [&] { seen.append(service->activity()); });
    // Progress signalled while the service is Idle is not recorded, so lastProgress keeps the last
    // value of the running backup and can be compared with 1.0.
    QObject::connect(service.get(), &BackupService::progressChanged, [&] {
        if (service->activity() != BackupService::Activity::Idle)
            lastProgress = service->progress();
    });
    // The lambda is called on the spot: the fixed clock ends with it, and the entry can still be
    // const.
    const BackupEntry backup = [&] {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 0));
        return finished(service->backUpNow());
    }();
    // The future can be finished before the signals have been delivered, so the event loop is run
    // until they are. Waiting for Idle alone could end at once, before the service was ever seen
    // at work, and seen.first() would then read an empty list.
    ASSERT_TRUE(test::spinUntil([&] { return service->activity() == BackupService::Activity::Idle && !seen.isEmpty(); }));
    EXPECT_EQ(seen.first(), BackupService::Activity::BackingUp);
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);

    addCustomers(2);
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "second"));
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-b.png"), "later"));
    {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 10, 0));
        // Run an hour after the first backup, so the times in the list tell the old backup from
        // the two that the restore makes.
        finished(service->restore(backup.databasePath));
    }
    // The shop held 3 + 2 = 5 customers just before; 3 is the count at the time of the backup.
    EXPECT_EQ(customers(), 3);
    EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-a.png")), QByteArray("first"));
    EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral("/sig-b.png")));
    EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral(".restoring")));
    // The data as it was before the restore is backed up, and the restored data is the newest
    // backup: a recovery at the next start returns what the owner chose, not what was left.
    const QList<BackupEntry> backups = listBackups(paths.backups);
    // One backup is from 09:00 and two are from 10:00: the data replaced and the data restored.
    // The two share the same second, and the list puts the one made later first, so index 0 is the
    // restored data and index 1 the replaced data.
    ASSERT_EQ(backups.size(), 3);
    const BackupEntry& restored = backups.at(0);
    const BackupEntry& replaced = backups.at(1);
    EXPECT_EQ(replaced.takenAt, localTime(2026, 12, 16, 10, 0));
    EXPECT_EQ(test::readBytes(replaced.filesPath + QStringLiteral("/sig-b.png")), QByteArray("later"));
    EXPECT_NO_THROW(checkBackupFile(replaced.databasePath));
    EXPECT_EQ(restored.takenAt, localTime(2026, 12, 16, 10, 0));
    EXPECT_NO_THROW(checkBackupFile(restored.databasePath));
    // The backup is opened as a database of its own, so the 3 is read from that file and not from
    // the shop. The temporary connection lasts until the end of this statement.
    EXPECT_EQ(test::countRows(*AppDatabase::openAt(restored.databasePath, AppDatabase::Mode::Inline), QStringLiteral("customers")), 3);
    EXPECT_EQ(test::readBytes(restored.filesPath + QStringLiteral("/sig-a.png")), QByteArray("first"));
    EXPECT_FALSE(QFile::exists(restored.filesPath + QStringLiteral("/sig-b.png")));
    // The -shm and -wal files belong to the shop's open connection in write-ahead-log mode, so
    // they are expected here. Any other name would be something the restore forgot to remove.
    EXPECT_EQ(folderListing(dir.path()), (QStringList{QStringLiteral("backups"), QStringLiteral("files"), QStringLiteral("tallimor.db"),
                                                     QStringLiteral("tallimor.db-shm"), QStringLiteral("tallimor.db-wal")}))
        << "nothing of the restore is left beside the shop";
    // The open connection goes on writing into the restored data.
    addCustomers(1);
    EXPECT_EQ(customers(), 4);
}

// The account's business details hold after a restore, at once: a sale right after it is
// taxed at the account's rate under its prefix, and no invoice number is given out twice.
TEST_F(BackupServiceTest, ARestoreKeepsTheAccountsBusinessDetails)
{
    // Saves the stored profile with just these three fields changed. It is used before the backup
    // and again after it, so the backup and the shop disagree on each of the three.
    const auto setProfile = [this](qint64 rate, const QString& prefix, const QString& name) {
        test::answerFromDatabase(*database, [=](AppDatabase& db) {
            const SettingsRepository settings(db);
            BusinessProfile::Changes account;
            account.taxRateBps = rate;
            account.invoicePrefix = prefix;
            account.businessName = name;
            settings.save(settings.get().copyWith(account));
            return 0;
        });
    };
    setProfile(700, QStringLiteral("OLD-"), QStringLiteral("Old name"));
    const BackupEntry backup = finished(service->backUpNow());
    // Invoices issued after the backup took numbers the restored data has not seen.
    const QString issued = test::answerFromDatabase(*database, [](AppDatabase& db) {
        // Two numbers are taken and the second is kept, so the counter in the backup is behind the
        // shop's when it is restored.
        const SettingsRepository settings(db);
        settings.nextInvoiceNumber();
        return settings.nextInvoiceNumber();
    });
    // These are the values that must survive. The backup holds 700 and OLD-, so a restore that
    // simply copied everything would bring those back.
    setProfile(825, QStringLiteral("NEW-"), QStringLiteral("New name"));
    finished(service->restore(backup.databasePath));

    const auto [profile, invoice] = test::answerFromDatabase(*database, [](AppDatabase& db) {
        const SettingsRepository settings(db);
        return std::pair(settings.get(), settings.nextInvoiceNumber());
    });
    EXPECT_EQ(profile.taxRateBps, 825);
    EXPECT_EQ(profile.invoicePrefix, QStringLiteral("NEW-"));
    EXPECT_EQ(profile.businessName, QStringLiteral("New name"));
    // mid(4) drops the four characters of "OLD-". If the last number issued was OLD-1002, the next
    // has to be NEW-1003; counting on from the backup would give NEW-1001, whose number is already
    // on an issued invoice.
    EXPECT_EQ(invoice, QStringLiteral("NEW-%1").arg(issued.mid(4).toLongLong() + 1));
    EXPECT_EQ(customers(), 3);
}

// Each file is refused before the restore touches anything. The rows, the image and the number of
// backups are checked after every case, because a refusal that came too late would show in one of
// them.
TEST_F(BackupServiceTest, ARefusedFileChangesNothingAndMakesNoBackup)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "current"));
    const QString good = finished(service->backUpNow()).databasePath;
    // Read before the fourth customer is added: the backup holds 3 and the shop 4, so a restore
    // that went through by mistake would change the count.
    const QByteArray goodBytes = test::readBytes(good);
    addCustomers(1);
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file at all
        BackupProblem problem;
    };
    QByteArray newer = goodBytes;
    newer[63] = 3; // the stored version: a big-endian integer at offset 60
    // The text file is 9 * 300 = 2700 bytes, long enough to hold a database header, so it is
    // refused for what it contains and not for its length. The truncated copy lacks its last 4096
    // bytes, while its header still tells of the full size.
    const Case cases[] = {
        {"missing file", {}, BackupProblem::Missing},
        {"not a database", QByteArray("%PDF-1.4\n").repeated(300), BackupProblem::NotADatabase},
        {"newer version", newer, BackupProblem::NewerVersion},
        {"truncated", goodBytes.left(goodBytes.size() - 4096), BackupProblem::Truncated},
    };
    for (const Case& c : cases) {
        // All cases share one path, so the file of the case before is removed first. For the
        // missing file nothing is written afterwards.
        const QString path = dir.filePath(QStringLiteral("picked.db"));
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            ASSERT_TRUE(test::writeBytes(path, c.bytes));
        // Empty when the restore did not end in a BackupRefused. The assertion after it stops the
        // test then, because the lines below read the exception.
        const auto refused = failureOf<BackupRefused>(service->restore(path));
        ASSERT_TRUE(refused.has_value()) << c.name;
        EXPECT_EQ(refused->problem(), c.problem) << c.name;
        EXPECT_EQ(customers(), 4) << c.name;
        EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-a.png")), QByteArray("current")) << c.name;
        // The one backup is the good one made at the top. A restore that had got as far as backing
        // up the current data would have added another.
        EXPECT_EQ(listBackups(paths.backups).size(), 1) << c.name;
    }
}

TEST_F(BackupServiceTest, ABackupsFolderThatCannotBeWrittenFailsPlainlyAndTheProgramGoesOn)
{
    // A plain file at that path makes the folder impossible to create whoever runs the test;
    // permissions alone would not hold back an administrator.
    ASSERT_TRUE(test::writeBytes(paths.backups, "a file where the folder should be"));
    const auto failed = failureOf<BackupFailed>(service->backUpIfDue());
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(QString::fromUtf8(failed->what()).contains(QDir::toNativeSeparators(paths.backups)));
    // The failed future can be seen before the service has returned to Idle, so the test waits for
    // that before it asks for a restore.
    ASSERT_TRUE(test::spinUntil([&] { return service->activity() == BackupService::Activity::Idle; }));
    // A restore needs a backup of the current data first: without one it does nothing.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        // Opening creates a new database with the program's own schema, and the end of the block
        // closes it. The file itself is fit to be restored, so the failure below can only come
        // from the backup that must be made first.
        auto copy = AppDatabase::openAt(other, AppDatabase::Mode::Inline);
    }
    // The type matters: BackupRefused would blame the chosen file, while BackupFailed says that
    // the current data could not be backed up.
    const auto refused = failureOf<BackupFailed>(service->restore(other));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(QString::fromUtf8(refused->what()).startsWith(QStringLiteral("The current data could not be backed up first")));
    EXPECT_EQ(customers(), 3);
    addCustomers(1);
    EXPECT_EQ(customers(), 4);
}

// The newest name in the folder is from June 2027 while today is in December 2026. A check that
// compared only the newest backup with today would never match, and every start would make another
// one.
TEST_F(BackupServiceTest, ABackupNamedAfterTodayDoesNotMakeEveryStartBackUp)
{
    {
        const ScopedFixedClock clock(localTime(2027, 6, 1, 9, 0)); // a clock set wrong once
        EXPECT_TRUE(finished(service->backUpIfDue()).has_value());
    }
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    // No backup carries this date yet, so one is due in spite of the later one. From here on the
    // three restarts find it and make nothing.
    EXPECT_TRUE(finished(service->backUpIfDue()).has_value());
    for (int start = 0; start < 3; ++start) {
        service = makeService();
        EXPECT_FALSE(finished(service->backUpIfDue()).has_value()) << start;
    }
    EXPECT_EQ(listBackups(paths.backups).size(), 2);
}

// Today's backup exists before the leftovers are planted, so no new backup is made that could
// clear them away on its own. The start has to do it even when nothing is due.
TEST_F(BackupServiceTest, AtStartWhatABackupCutShortLeftGoesEvenWhenTodaysBackupIsMade)
{
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    const BackupEntry today = finished(service->backUpNow());
    const QStringList leftovers = test::plantCrashLeftovers(paths.backups);
    // With an empty list the loop below would check nothing and the test would pass for no reason.
    ASSERT_FALSE(leftovers.isEmpty());
    service = makeService(); // the next start
    EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    for (const QString& path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_NO_THROW(checkBackupFile(today.databasePath));
}

// Three things are followed here: the damage is reported once, the same day's later checks stay
// quiet, and a new service still knows of the problem.
TEST_F(BackupServiceTest, ADamagedShopIsSaidOnceADayAndTheProblemOutlastsARestart)
{
    {
        const ScopedFixedClock clock(localTime(2026, 12, 15, 9, 30));
        finished(service->backUpNow());
    }
    // The shop's file breaks while the program is closed.
    service.reset();
    // The service and the fixture both let go of the database, so no connection holds the file or
    // its log while the damage is written.
    database.reset();
    ASSERT_TRUE(test::damageCustomersTable(paths.database));
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    // The fixture's database is empty at this point, so this service has no open shop. The backup
    // works from the file's path, and both services in this test rely on that.
    service = makeService();
    QStringList told;
    // Connected to this service alone. The one made later for the next start has no such
    // connection, so `told` counts what was said before the restart.
    QObject::connect(service.get(), &BackupService::problemChanged, [&] { told.append(service->problem()); });
    const auto failed = failureOf<BackupFailed>(service->backUpIfDue());
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(QString::fromUtf8(failed->what()), damagedShopSentence(paths.backups));
    ASSERT_TRUE(test::spinUntil([&] { return !told.isEmpty(); }));
    // Coming back to the window the same day copies nothing more and says nothing new.
    EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    // The one backup is the good one of the day before: the damaged copy is not listed among the
    // backups.
    EXPECT_EQ(listBackups(paths.backups).size(), 1);
    service = makeService(); // the next start still says it
    EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    // A new service does not have to know the problem as soon as its call is finished, so the
    // event loop is run until the text is there.
    ASSERT_TRUE(test::spinUntil([&] { return !service->problem().isEmpty(); }));
    EXPECT_EQ(service->problem(), damagedShopSentence(paths.backups));
    EXPECT_EQ(told, QStringList{damagedShopSentence(paths.backups)});
}

TEST_F(BackupServiceTest, ADamagedShopCanStillBeRestoredFromItsNewestGoodBackup)
{
    const BackupEntry good = [&] {
        const ScopedFixedClock clock(localTime(2026, 12, 15, 9, 30));
        return finished(service->backUpNow());
    }();
    service.reset();
    database.reset();
    ASSERT_TRUE(test::damageCustomersTable(paths.database));
    // The damage is in the customers table and does not keep the file from opening. The restore
    // then goes into this open database, as it would in the running program.
    database = std::shared_ptr<AppDatabase>(AppDatabase::openAt(paths.database));
    service = makeService();
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    finished(service->restore(good.databasePath));
    EXPECT_EQ(customers(), 3);
    // The damaged data could not count as a backup, yet the restore went on: the copy is kept
    // where damagedBackup() finds it.
    EXPECT_TRUE(damagedBackup(paths.backups).has_value()) << "the damaged data was kept apart first";
}

// Each case starts from the same good backup and changes one thing. Foreign tables, views,
// triggers and columns are refused; indexes and the search index are not, because the restore
// replaces them with the program's own.
TEST_F(BackupServiceTest, ABackupIsRestoredOnlyWhenItsSchemaIsTallimorsOwn)
{
    const QString good = finished(service->backUpNow()).databasePath;
    // The bytes are kept in memory, since the loop empties the backups folder before every case.
    const QByteArray goodBytes = test::readBytes(good);
    addCustomers(1);
    const QString picked = dir.filePath(QStringLiteral("picked.db"));
    // A case is made either by SQL run on a copy of the good backup or, where SQL cannot produce
    // it, by a function that writes the file itself.
    struct Case {
        const char* name;
        const char* sql; // run on a copy of a good backup; null: `make` writes the file
        std::function<void()> make;
        std::optional<BackupProblem> problem; // none: restored
    };
    const Case cases[] = {
        {"a trigger", "CREATE TRIGGER wipe AFTER INSERT ON customers BEGIN DELETE FROM payments; END", {},
         BackupProblem::NotOwnSchema},
        {"a view", "CREATE VIEW default_template AS SELECT 'forged' AS body", {}, BackupProblem::NotOwnSchema},
        {"a view where an indexed table belongs",
         "PRAGMA foreign_keys = OFF; DROP TABLE sale_items; DROP TABLE sales; "
         "CREATE TABLE sale_items (id TEXT PRIMARY KEY, sale_id TEXT NOT NULL, item_id TEXT NOT NULL, "
         "item_name TEXT NOT NULL, quantity INTEGER NOT NULL DEFAULT 1, price_cents INTEGER NOT NULL DEFAULT 0); "
         "CREATE VIEW sales AS SELECT id, customer_id, invoice_id, status, start_date AS sale_date, notes, created_at FROM rentals",
         {}, BackupProblem::NotOwnSchema},
        {"a renamed column", "ALTER TABLE customers RENAME COLUMN notes TO remarks", {}, BackupProblem::NotOwnSchema},
        {"an extra column", "ALTER TABLE agreement_templates ADD COLUMN script TEXT", {}, BackupProblem::NotOwnSchema},
        {"a column of another type",
         "DROP TABLE agreement_templates; CREATE TABLE agreement_templates (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
         "body BLOB NOT NULL, version INTEGER NOT NULL DEFAULT 1, is_default INTEGER NOT NULL DEFAULT 0, updated_at TEXT NOT NULL)",
         {}, BackupProblem::NotOwnSchema},
        {"an unknown table", "CREATE TABLE extras (x)", {}, BackupProblem::NotOwnSchema},
        {"a newer version", "PRAGMA user_version = 3", {}, BackupProblem::NewerVersion},
        {"version 1 with auth_session", "PRAGMA user_version = 1", {}, BackupProblem::NotOwnSchema},
        {"a payment of no invoice",
         "INSERT INTO payments (id, invoice_id, amount_cents, paid_at) VALUES ('p-1', 'no-such-invoice', 100, '2026-12-01')",
         {}, BackupProblem::BrokenLinks},
        {"0 bytes", nullptr, [&] { ASSERT_TRUE(test::writeBytes(picked, {})); }, BackupProblem::NotADatabase},
        {"a link to a good backup", nullptr, [&] { ASSERT_TRUE(QFile::link(good, picked)); }, BackupProblem::Link},
        {"indexes missing", "DROP INDEX idx_customers_name; DROP INDEX idx_payments_invoice", {}, std::nullopt},
        {"an unknown index and one under a program's name",
         "CREATE INDEX idx_mine ON customers(phone); DROP INDEX idx_rentals_status; "
         "CREATE INDEX idx_rentals_status ON rentals(notes) WHERE notes <> ''",
         {}, std::nullopt},
        {"version 1", "DROP TABLE auth_session; PRAGMA user_version = 1", {}, std::nullopt},
        // The open shop keeps a write-ahead log, into which SQLite copies no page of another size.
        {"another page size", "PRAGMA page_size = 8192; VACUUM", {}, std::nullopt},
        {"a copy in write-ahead-log mode", "PRAGMA journal_mode = WAL", {}, std::nullopt},
        {"a page count larger than the file", nullptr,
         [&] {
             // The count is believed when the change counter beside it matches, as here.
             QByteArray bytes = goodBytes;
             // The page count in the header is four bytes at offset 28, the highest first. A file
             // of 40 pages would claim 48, and the shifts by 24, 16, 8 and 0 write 0, 0, 0, 48.
             const quint32 pages = quint32(bytes.size() / 4096) + 8;
             for (int i = 0; i < 4; ++i)
                 bytes[28 + i] = char((pages >> (24 - 8 * i)) & 0xFF);
             // Bytes 24 to 27 are the change counter, and bytes 92 to 95 its value when the count
             // was written. If they differed, SQLite would take the size from the file and the
             // false count would go unnoticed.
             ASSERT_EQ(bytes.mid(24, 4), bytes.mid(92, 4));
             ASSERT_TRUE(test::writeBytes(picked, bytes));
         },
         BackupProblem::Truncated},
        {"no search index (an earlier program's)",
         "DROP TRIGGER customers_search_insert; DROP TRIGGER customers_search_update; DROP TRIGGER customers_search_delete; "
         "DROP TABLE customers_search; DROP TABLE customers_search_changes",
         {}, std::nullopt},
        {"a search index holding what the shop does not",
         "INSERT INTO customers_search (rowid, name) VALUES (424242, 'Ghost')", {}, std::nullopt},
        {"a trigger under the search index's name",
         "DROP TRIGGER customers_search_insert; "
         "CREATE TRIGGER customers_search_insert AFTER INSERT ON customers BEGIN DELETE FROM payments; END",
         {}, std::nullopt},
        {"an unknown trigger", "CREATE TRIGGER wipe AFTER INSERT ON customers BEGIN DELETE FROM payments; END", {},
         BackupProblem::NotOwnSchema},
    };
    for (const Case& c : cases) {
        // What the last case left has to go first. After the link case this removes the link
        // itself, so the next case writes a plain file.
        QFile::remove(picked);
        // Each case starts with no backups, so the count below never meets the rotation.
        ASSERT_TRUE(QDir(paths.backups).removeRecursively()) << c.name;
        ASSERT_TRUE(QDir().mkpath(paths.backups)) << c.name;
        if (c.sql) {
            ASSERT_TRUE(test::writeBytes(picked, goodBytes)) << c.name;
            // Without this check a script that failed would leave an intact backup, and the case
            // would test nothing.
            ASSERT_EQ(editFile(picked, c.sql), SQLITE_OK) << c.name;
        } else {
            c.make();
        }
        // The bytes are those of the main file only. Rows may still sit in the write-ahead log, so
        // the customers are counted through the connection as well.
        const QByteArray shopBefore = test::readBytes(paths.database);
        const QStringList backupsBefore = folderListing(paths.backups);
        const qint64 customersBefore = customers();
        // Taken once the picked file exists, so the same names must be there after a restore as
        // after a refusal.
        const QStringList besidePicked = folderListing(dir.path());
        const auto refused = failureOf<BackupRefused>(service->restore(picked));
        EXPECT_EQ(folderListing(dir.path()), besidePicked) << c.name << ": files left beside the shop and the backup";
        if (c.problem) {
            // Recorded with ADD_FAILURE and continue, not with ASSERT, so that one wrong case does
            // not hide the ones after it.
            if (!refused) {
                ADD_FAILURE() << c.name << ": restored";
                continue;
            }
            EXPECT_EQ(refused->problem(), *c.problem) << c.name << ": " << refused->what();
            EXPECT_TRUE(QString::fromUtf8(refused->what()).endsWith(QStringLiteral("Nothing was changed."))) << c.name;
            EXPECT_EQ(test::readBytes(paths.database), shopBefore) << c.name;
            EXPECT_EQ(folderListing(paths.backups), backupsBefore) << c.name;
            EXPECT_EQ(customers(), customersBefore) << c.name;
        } else {
            if (refused) {
                ADD_FAILURE() << c.name << ": " << refused->what();
                continue;
            }
            EXPECT_EQ(customers(), 3) << c.name;
            // The data replaced and the data restored are each backed up.
            EXPECT_EQ(listBackups(paths.backups).size(), backupsBefore.size() / 2 + 2) << c.name;
            const Rows indexes = test::answerFromDatabase(*database, [](AppDatabase& db) {
                // Indexes that SQLite makes by itself for a primary key have no SQL text, so the
                // condition leaves them out.
                return db.rawQuery(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"));
            });
            QStringList names;
            for (const Row& index : indexes) {
                names.append(index.value(QStringLiteral("name")).toString());
                // The forged idx_rentals_status is built on notes. Its name alone would pass the
                // check below, so its text is looked at too.
                EXPECT_FALSE(index.value(QStringLiteral("sql")).toString().contains(QStringLiteral("notes"))) << c.name;
            }
            for (const char* name : {"idx_customers_name", "idx_payments_invoice", "idx_rentals_status", "idx_invoices_owed"})
                EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << c.name << ": " << name;
            EXPECT_FALSE(names.contains(QStringLiteral("idx_mine"))) << c.name;
            const auto version = test::answerFromDatabase(*database, [](AppDatabase& db) {
                return db.rawQuery(QStringLiteral("PRAGMA user_version")).value(0).value(QStringLiteral("user_version")).toInt();
            });
            EXPECT_EQ(version, AppDatabase::kSchemaVersion) << c.name;
            // The search index is the program's own, made from the restored rows.
            // Of the triggers on payments, only the program's own revenue marks are left.
            const Row search = test::answerFromDatabase(*database, [](AppDatabase& db) {
                // The names of the program's own triggers are bound as one JSON array, which
                // json_each turns into rows for NOT IN. The forged customers_search_insert
                // mentions payments and is not on that list, so it would be counted if it had
                // survived.
                return db.rawQuery(QStringLiteral(
                    "SELECT (SELECT count(*) FROM customers_search) AS indexed, (SELECT count(*) FROM customers) AS stored, "
                    "(SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND sql LIKE '%payments%' "
                    "AND name NOT IN (SELECT value FROM json_each(?))) AS foreign_triggers"),
                    {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(revenue_changes::objectNames())).toJson())}).value(0);
            });
            EXPECT_EQ(search.value(QStringLiteral("indexed")).toInt(), 3) << c.name;
            EXPECT_EQ(search.value(QStringLiteral("stored")).toInt(), 3) << c.name;
            EXPECT_EQ(search.value(QStringLiteral("foreign_triggers")).toInt(), 0) << c.name;
            // This also brings the shop back to 4 customers, so the 3 expected after the next
            // restore is again a real change.
            addCustomers(1); // the restored shop takes writes
        }
    }
    EXPECT_FALSE(QFile::exists(paths.database + QStringLiteral(".restoring")));
}

// The folder is full before the first restore, so any backup a restore makes would push an old one
// out if the usual rotation ran. The oldest is the first that would go, and it is the one being
// restored.
TEST_F(BackupServiceTest, RestoringTheOldestBackupKeepsItAndAFailedTryKeepsEveryBackup)
{
    QList<BackupEntry> made;
    for (int day = 1; day <= kBackupsKept; ++day)
        made.append(makeBackup(paths, localTime(2026, 12, day, 9, 30)));
    const QStringList fourteen = folderListing(paths.backups);
    // Accepted by the first check, refused only once upgraded: the tries cost no backup.
    const QString hostile = dir.filePath(QStringLiteral("hostile.db"));
    ASSERT_TRUE(QFile::copy(made.last().databasePath, hostile));
    // The file has the auth_session table of a later version but calls itself version 1, which the
    // upgrade cannot accept.
    ASSERT_EQ(editFile(hostile, "PRAGMA user_version = 1"), SQLITE_OK);
    // Two tries, a minute apart: if a failed try cost one backup, the listing would already differ
    // after the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ScopedFixedClock clock(localTime(2026, 12, 20, 9, attempt));
        EXPECT_TRUE(failureOf<BackupRefused>(service->restore(hostile)).has_value());
        EXPECT_EQ(folderListing(paths.backups), fourteen);
    }

    addCustomers(2);
    {
        const ScopedFixedClock clock(localTime(2026, 12, 20, 10, 0));
        finished(service->restore(made.first().databasePath));
    }
    EXPECT_EQ(customers(), 3);
    const QList<BackupEntry> kept = listBackups(paths.backups);
    EXPECT_TRUE(QFile::exists(made.first().databasePath));
    EXPECT_TRUE(QFileInfo(made.first().filesPath).isDir());
    EXPECT_EQ(kept.first().takenAt, localTime(2026, 12, 20, 10, 0));
    // All fourteen are still there although the restore made backups of its own, so the limit is
    // not applied to them here.
    for (const BackupEntry& entry : made)
        EXPECT_TRUE(QFile::exists(entry.databasePath)) << entry.databasePath.toStdString();
}

// The failure comes late, when the backup of the current data has been made but the shop has not
// been replaced. That backup then has to be taken back, or every failed try would leave one more.
TEST_F(BackupServiceTest, ARestoreThatCannotReplaceTheShopLeavesTheBackupsAsTheyWere)
{
    const QString good = finished(service->backUpNow()).databasePath;
    addCustomers(1);
    const QStringList before = folderListing(paths.backups);
    // Another program holds the shop's write lock past the wait: the copy into the shop fails
    // after the backup of the current data was made.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(paths.database).constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. In write-ahead-log
    // mode others can still read, so the backup succeeds and only the copy into the shop is held
    // up.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QFuture<void> restoring = service->restore(good);
    // waitForFinished throws again what the restore threw. Any exception counts, since the test is
    // about what is left behind and not about the kind of failure.
    const bool failed = [&] {
        try {
            restoring.waitForFinished();
        } catch (...) {
            return true;
        }
        return false;
    }();
    // The lock is given back only after the restore has ended; released sooner, it would let the
    // waiting copy through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(failed);
    EXPECT_EQ(folderListing(paths.backups), before);
    // The backup holds 3 customers, so 4 shows that the shop kept its own data.
    EXPECT_EQ(customers(), 4);
}

} // namespace
} // namespace tallimor

// The backup service of the running program: the daily backup, restoring a backup into the
// open shop with its images, and refusing what cannot be restored.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/backup_check.h"
#include "data/backup_failed.h"
#include "data/backup_maker.h"
#include "registry/backup_service.h"
#include "support/backup_faults.h"
#include "support/file_bytes.h"
#include "support/future_wait.h"
#include "support/repository_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

using test::failureOf;
using test::localTime;
using test::waitForFuture;



// Each test gets a shop of its own in a temporary folder: a database seeded with three customers,
// an images folder and a path for backups. The tests drive the service through futures and then
// judge it by what is left: the customer count, the image bytes and the list of backups. A restart
// is played by replacing the service over the same database and paths. Dates come from a fixed
// clock held in a scope, so a day passes when one scope ends and the next begins.
class BackupServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order matters: database file, images folder, backups folder. The backups folder is
        // not created here, which lets one test put a plain file in its place.
        paths = {dir.filePath(QStringLiteral("tallimor.db")), dir.filePath(QStringLiteral("files")),
                 dir.filePath(QStringLiteral("backups"))};
        QDir().mkpath(paths.files);
        database = std::shared_ptr<AppDatabase>(AppDatabase::openAt(paths.database));
        service = makeService();
        addCustomers(3);
    }

    void TearDown() override
    {
        // The service was given a shared pointer to the database, so it goes first and the
        // fixture's own pointer last. Both are gone before the members are destroyed, and with
        // them the temporary folder.
        service.reset();
        database.reset();
    }

    std::unique_ptr<BackupService> makeService()
    {
        // The paths are copied into the callback, so a later change to the fixture's paths would
        // not reach a service already made.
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
        return test::answerFromDatabase(*database, [](AppDatabase& db) { return test::countRows(db, QStringLiteral("customers")); });
    }

    // Waits for the future and hands back its result. An exception stored in the future is thrown
    // again here, so an operation that fails unexpectedly fails the test; expected failures go
    // through failureOf instead.
    template <typename T>
    T finished(QFuture<T> future)
    {
        EXPECT_TRUE(waitForFuture(future));
        // A void future has no result to return, so that branch is chosen at compile time; waiting
        // on it still rethrows a stored exception.
        if constexpr (!std::is_void_v<T>)
            return future.result();
        else
            future.waitForFinished();
    }

    // Declared first so that it is destroyed last, after whatever still has files open in it.
    QTemporaryDir dir;
    ShopPaths paths;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<BackupService> service;
};

TEST_F(BackupServiceTest, TheAutomaticBackupIsMadeAtMostOnceADayAcrossRestarts)
{
    {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
        EXPECT_TRUE(finished(service->backUpIfDue()).has_value());
    }
    {
        // Over fourteen hours after the first backup but still the same date, so nothing is due.
        const ScopedFixedClock clock(localTime(2026, 12, 16, 23, 59, 59));
        EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
        service = makeService(); // the next start of the same day
        EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    }
    {
        // Two seconds after the last refusal, yet a new date: the calendar day decides, not 24
        // hours gone by.
        const ScopedFixedClock clock(localTime(2026, 12, 17, 0, 0, 1));
        const auto made = finished(service->backUpIfDue());
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(made->takenAt, localTime(2026, 12, 17, 0, 0, 1));
    }
    EXPECT_EQ(listBackups(paths.backups).size(), 2);
}

TEST_F(BackupServiceTest, ARestoreBringsBackTheRowsAndImagesAfterBackingUpTheCurrentData)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "first"));
    QList<BackupService::Activity> seen;
    double lastProgress = 0;
    QObject::connect(service.get(), &BackupService::activityChanged, [&] { seen.append(service->activity()); });
    QObject::connect(service.get(), &BackupService::progressChanged, [&] {
        // Progress is noted only while something runs, so a change reported once idle cannot
        // overwrite the last value of the backup itself.
        if (service->activity() != BackupService::Activity::Idle)
            lastProgress = service->progress();
    });
    // Run inside a lambda so that the fixed clock ends with the backup while the entry stays
    // const.
    const BackupEntry backup = [&] {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 0));
        return finished(service->backUpNow());
    }();
    // The future may finish before the service reports itself idle, so the event loop runs until
    // it does. The check on the seen list keeps the idle state before the first signal from
    // passing as the end.
    ASSERT_TRUE(test::spinUntil([&] { return service->activity() == BackupService::Activity::Idle && !seen.isEmpty(); }));
    EXPECT_EQ(seen.first(), BackupService::Activity::BackingUp);
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);

    // Now five customers, a changed image and a new one. The restore must undo all three: back to
    // three rows, the old bytes, and no second image.
    addCustomers(2);
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "second"));
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-b.png"), "later"));
    {
        const ScopedFixedClock clock(localTime(2026, 12, 16, 10, 0));
        finished(service->restore(backup.databasePath));
    }
    EXPECT_EQ(customers(), 3);
    EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-a.png")), QByteArray("first"));
    EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral("/sig-b.png")));
    EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral(".restoring")));
    // The data as it was before the restore is the newest backup.
    const QList<BackupEntry> backups = listBackups(paths.backups);
    // The 9:00 backup and the one the restore made at 10:00, newest first.
    ASSERT_EQ(backups.size(), 2);
    EXPECT_EQ(backups.first().takenAt, localTime(2026, 12, 16, 10, 0));
    EXPECT_EQ(test::readBytes(backups.first().filesPath + QStringLiteral("/sig-b.png")), QByteArray("later"));
    EXPECT_NO_THROW(checkBackupFile(backups.first().databasePath));
    // The open connection goes on writing into the restored data.
    addCustomers(1);
    EXPECT_EQ(customers(), 4);
}

TEST_F(BackupServiceTest, ARefusedFileChangesNothingAndMakesNoBackup)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "current"));
    const QString good = finished(service->backUpNow()).databasePath;
    const QByteArray goodBytes = test::readBytes(good);
    addCustomers(1);
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file at all
        BackupProblem problem;
    };
    QByteArray newer = goodBytes;
    // The integer fills bytes 60 to 63 with the highest first, so byte 63 is the lowest: 00 00 00
    // 03 reads as 3.
    newer[63] = 3; // the stored version: a big-endian integer at offset 60
    // Each case fails a different check. The truncated one keeps its header and loses only its
    // last 4096 bytes, so it still begins like a database.
    const Case cases[] = {
        {"missing file", {}, BackupProblem::Missing},
        {"not a database", QByteArray("%PDF-1.4\n").repeated(300), BackupProblem::NotADatabase},
        {"newer version", newer, BackupProblem::NewerVersion},
        {"truncated", goodBytes.left(goodBytes.size() - 4096), BackupProblem::Truncated},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("picked.db"));
        // The cases share one path, so the file of the case before must go; for the missing file
        // this leaves nothing there at all.
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            ASSERT_TRUE(test::writeBytes(path, c.bytes));
        const auto refused = failureOf<BackupRefused>(service->restore(path));
        ASSERT_TRUE(refused.has_value()) << c.name;
        EXPECT_EQ(refused->problem(), c.problem) << c.name;
        // Three seeded and one added after the good backup: a count of 3 would mean that a restore
        // had gone through.
        EXPECT_EQ(customers(), 4) << c.name;
        EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-a.png")), QByteArray("current")) << c.name;
        EXPECT_EQ(listBackups(paths.backups).size(), 1) << c.name;
    }
}

TEST_F(BackupServiceTest, ABackupsFolderThatCannotBeWrittenFailsPlainlyAndTheProgramGoesOn)
{
    ASSERT_TRUE(test::writeBytes(paths.backups, "a file where the folder should be"));
    const auto failed = failureOf<BackupFailed>(service->backUpIfDue());
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(QString::fromUtf8(failed->what()).contains(QDir::toNativeSeparators(paths.backups)));
    ASSERT_TRUE(test::spinUntil([&] { return service->activity() == BackupService::Activity::Idle; }));
    // A restore needs a backup of the current data first: without one it does nothing.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        // A fresh, empty shop, closed again at the end of the scope. It is a valid file to
        // restore, so the refusal below comes from the failed backup and not from the file.
        auto copy = AppDatabase::openAt(other, AppDatabase::Mode::Inline);
    }
    const auto refused = failureOf<BackupFailed>(service->restore(other));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(QString::fromUtf8(refused->what()).startsWith(QStringLiteral("The current data could not be backed up first")));
    // The other shop has no customers, so 3 shows that the current data stayed in place.
    EXPECT_EQ(customers(), 3);
    addCustomers(1);
    EXPECT_EQ(customers(), 4);
}

TEST_F(BackupServiceTest, ABackupNamedAfterTodayDoesNotMakeEveryStartBackUp)
{
    {
        const ScopedFixedClock clock(localTime(2027, 6, 1, 9, 0)); // a clock set wrong once
        EXPECT_TRUE(finished(service->backUpIfDue()).has_value());
    }
    // The clock is right again, and the backup dated 2027 stays the newest in the list. It must
    // not count as today's, and today's must still be found behind it; judging by the newest alone
    // would make a backup at each of the three starts below.
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    EXPECT_TRUE(finished(service->backUpIfDue()).has_value());
    for (int start = 0; start < 3; ++start) {
        service = makeService();
        EXPECT_FALSE(finished(service->backUpIfDue()).has_value()) << start;
    }
    EXPECT_EQ(listBackups(paths.backups).size(), 2);
}

TEST_F(BackupServiceTest, AtStartWhatABackupCutShortLeftGoesEvenWhenTodaysBackupIsMade)
{
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    const BackupEntry today = finished(service->backUpNow());
    const QStringList leftovers = test::plantCrashLeftovers(paths.backups);
    // Without this an empty list would let the loop below pass having checked nothing.
    ASSERT_FALSE(leftovers.isEmpty());
    service = makeService(); // the next start
    EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    for (const QString& path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_NO_THROW(checkBackupFile(today.databasePath));
}

TEST_F(BackupServiceTest, ADamagedShopIsSaidOnceADayAndTheProblemOutlastsARestart)
{
    {
        const ScopedFixedClock clock(localTime(2026, 12, 15, 9, 30));
        finished(service->backUpNow());
    }
    // The shop's file breaks while the program is closed.
    service.reset();
    database.reset();
    ASSERT_TRUE(test::damageCustomersTable(paths.database));
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    service = makeService();
    QStringList told;
    QObject::connect(service.get(), &BackupService::problemChanged, [&] { told.append(service->problem()); });
    const auto failed = failureOf<BackupFailed>(service->backUpIfDue());
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(QString::fromUtf8(failed->what()), damagedShopSentence(paths.backups));
    ASSERT_TRUE(test::spinUntil([&] { return !told.isEmpty(); }));
    // Coming back to the window the same day copies nothing more and says nothing new.
    EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    // Only the good backup of the 15th is listed; the copy of the damaged data is not among them.
    EXPECT_EQ(listBackups(paths.backups).size(), 1);
    service = makeService(); // the next start still says it
    EXPECT_FALSE(finished(service->backUpIfDue()).has_value());
    ASSERT_TRUE(test::spinUntil([&] { return !service->problem().isEmpty(); }));
    EXPECT_EQ(service->problem(), damagedShopSentence(paths.backups));
    // The list was connected to the first service only, so its single entry shows that the second
    // call that day did not repeat the problem.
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
    // Opening the damaged file still works, so the restore runs through an open shop as in the
    // running program.
    database = std::shared_ptr<AppDatabase>(AppDatabase::openAt(paths.database));
    service = makeService();
    const ScopedFixedClock clock(localTime(2026, 12, 16, 9, 30));
    // The restore first backs up the current data. Damage found there does not stop it, unlike a
    // backups folder that cannot be written: the damaged copy is set apart and the restore goes
    // on.
    finished(service->restore(good.databasePath));
    EXPECT_EQ(customers(), 3);
    EXPECT_TRUE(damagedBackup(paths.backups).has_value()) << "the damaged data was kept apart first";
}

} // namespace
} // namespace tallimor

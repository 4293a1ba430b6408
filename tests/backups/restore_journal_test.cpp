// A restore cut short at each moment between its steps is finished at the next start, with
// the images going with their data; one cut before its journal leaves the shop as it was.
#include "data/app_database.h"
#include "data/database_copy.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "backups/restore_journal.h"
#include "support/file_bytes.h"
#include "support/repository_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

using test::localTime;

// The tests append ".db", ".db-wal" and ".files" to this base name to find the damaged data and
// its images.
const QString kDamaged = QStringLiteral("tallimor-damaged-2026-12-16-080000");
// Dated a day after the backup makeShop takes, so this one has to come first in listBackups.
const QString kRestoredBackup = QStringLiteral("tallimor-2026-12-16-080000_2");

// Holds one shop at a time: makeShop points paths and backup at a new folder, which lets a test
// run several cuts in one temporary directory.
class CutRestore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A shop of three customers in `folder`, with a backup of when it had one.
    void makeShop(const QString& folder)
    {
        const QDir shop(dir.filePath(folder));
        paths = {shop.filePath(QStringLiteral("tallimor.db")), shop.filePath(QStringLiteral("files")),
                 shop.filePath(QStringLiteral("backups"))};
        // Makes the shop folder too, as the files folder lies inside it.
        QDir().mkpath(paths.files);
        {
            // The block closes the database before a test overwrites, renames or removes its file.
            auto database = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
            test::seedCustomer(*database);
            ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-backup.png"), "in the backup"));
            // The order gives the counts their meaning: the backup is taken with one customer, and
            // two more follow, so 1 later means restored data and 3 means untouched data.
            backup = makeBackup(paths, localTime(2026, 12, 15, 9, 30));
            test::seedCustomer(*database);
            test::seedCustomer(*database);
        }
        // From here the two image folders share no file: sig-backup.png is only in the backup and
        // sig-since.png only in the live shop, so either name tells whose images are in place.
        QFile::remove(paths.files + QStringLiteral("/sig-backup.png"));
        ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-since.png"), "signed since"));
    }

    // What a restore has made ready before its journal: the copy and its images, staged.
    void stage()
    {
        // Both copies go to the staged paths, so the live data and images are still whole when the
        // journal is written.
        prepareRestoreCopy(backup.databasePath, stagedDatabasePath(paths));
        copyFolder(backup.filesPath, stagedFilesPath(paths));
    }

    // Counts in whatever file now lies at the shop's path, and closes it again on return.
    qint64 customers()
    {
        auto database = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        return test::countRows(*database, QStringLiteral("customers"));
    }

    // Gives names rather than a yes or no, so a failed comparison with the empty list shows what
    // was left behind.
    QStringList leftovers()
    {
        QStringList found;
        for (const QString& path : QStringList{stagedDatabasePath(paths), stagedFilesPath(paths), paths.files + QStringLiteral(".replaced"),
                                    paths.database + QStringLiteral(".restore.json")}) {
            if (QFileInfo::exists(path))
                found << QFileInfo(path).fileName();
        }
        return found;
    }

    QTemporaryDir dir;
    ShopPaths paths;
    BackupEntry backup;
};

// One moment of interruption: stepsDone carries out by hand the steps the restore had completed by
// then.
struct Cut {
    const char* name;
    std::function<void(const ShopPaths&)> stepsDone; // after stage() and the journal
};

// The restore's order here is: damaged file aside, staged data in, live images aside, staged
// images in. The cuts fall between these steps, and all must reach the same end state.
TEST_F(CutRestore, AStartupRestoreCutAtAnyStepIsFinishedWithTheDamagedFileAndItsImagesKept)
{
    const auto aside = [](const ShopPaths& p) { setShopFileAside(p, kDamaged); };
    // Setting the shop file aside has to come first, because QFile::rename refuses a target that
    // exists.
    const auto inPlace = [aside](const ShopPaths& p) {
        aside(p);
        ASSERT_TRUE(QFile::rename(stagedDatabasePath(p), p.database));
    };
    const Cut cuts[] = {
        {"after the journal", [](const ShopPaths&) {}},
        {"between the two renames: no shop file", aside},
        {"after the data, before the images", inPlace},
        {"between the images' renames: no files folder",
         [inPlace](const ShopPaths& p) {
             inPlace(p);
             ASSERT_TRUE(QDir().rename(p.files, QFileInfo(p.database).dir().filePath(kDamaged + QStringLiteral(".files"))));
         }},
    };
    const QByteArray damaged = QByteArray("garbage").repeated(2000);
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        makeShop(QString::fromLatin1(cut.name));
        // Written after makeShop, so the backup was still taken from a sound database.
        ASSERT_TRUE(test::writeBytes(paths.database, damaged));
        // SQLite pairs a "-wal" file with the database by name, so the old log must leave with the
        // damaged file and not stay beside the restored one.
        ASSERT_TRUE(test::writeBytes(paths.database + QStringLiteral("-wal"), "old log"));
        stage();
        // The journal comes after staging and before any step, the only order in which a cut
        // restore can be finished from the staged copies. This kind names the damaged file and
        // leaves the backup name empty.
        writeRestoreJournal(paths, {RestoreJournal::Kind::AtStartup, kDamaged, {}});
        cut.stepsDone(paths);

        ASSERT_NO_THROW(finishCutRestore(paths));
        EXPECT_EQ(customers(), 1);
        EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-backup.png")), QByteArray("in the backup"));
        EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral("/sig-since.png")));
        const QDir shop = QFileInfo(paths.database).dir();
        EXPECT_EQ(test::readBytes(shop.filePath(kDamaged + QStringLiteral(".db"))), damaged);
        EXPECT_EQ(test::readBytes(shop.filePath(kDamaged + QStringLiteral(".db-wal"))), QByteArray("old log"));
        // The images signed since the backup belong to the damaged data, so they are kept under
        // its name and not thrown away.
        EXPECT_EQ(test::readBytes(shop.filePath(kDamaged + QStringLiteral(".files/sig-since.png"))), QByteArray("signed since"));
        EXPECT_EQ(leftovers(), QStringList());
    }
}

// Unlike a startup restore, this one copies over the shop file instead of renaming it, keeps the
// staged copy as a backup, and leaves no old images folder behind.
TEST_F(CutRestore, ARestoreIntoTheOpenShopCutAtAnyStepIsFinishedAndItsCopyBecomesTheNewestBackup)
{
    const auto dataIn = [](const ShopPaths& p) { copyFileOver(p.database, stagedDatabasePath(p)); };
    // Keeping the copy moves on from the data step, so the staged database must still be there
    // after copyFileOver has read it.
    const auto kept = [dataIn](const ShopPaths& p) {
        dataIn(p);
        ASSERT_TRUE(keepStagedCopyAsBackup(p, kRestoredBackup));
    };
    const Cut cuts[] = {
        {"after the journal", [](const ShopPaths&) {}},
        {"after the data, before the images", dataIn},
        {"after the copy was kept as a backup", kept},
        {"between the images' renames: no files folder",
         [kept](const ShopPaths& p) {
             kept(p);
             ASSERT_TRUE(QDir().rename(p.files, p.files + QStringLiteral(".replaced")));
         }},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        makeShop(QString::fromLatin1(cut.name));
        stage();
        // This kind fills in the backup name and leaves the damaged name empty, as no file is set
        // aside.
        writeRestoreJournal(paths, {RestoreJournal::Kind::IntoOpenShop, {}, kRestoredBackup});
        cut.stepsDone(paths);

        ASSERT_NO_THROW(finishCutRestore(paths));
        EXPECT_EQ(customers(), 1);
        EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-backup.png")), QByteArray("in the backup"));
        EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral("/sig-since.png")));
        // The next recovery returns the restored data.
        const QList<BackupEntry> backups = listBackups(paths.backups);
        // The backup from makeShop and the kept copy. Where the copy was already kept before the
        // cut, finishing must not add a third.
        ASSERT_EQ(backups.size(), 2);
        EXPECT_EQ(QFileInfo(backups.first().databasePath).completeBaseName(), kRestoredBackup);
        {
            auto newest = AppDatabase::openAt(backups.first().databasePath, AppDatabase::Mode::Inline);
            EXPECT_EQ(test::countRows(*newest, QStringLiteral("customers")), 1);
        }
        EXPECT_EQ(test::readBytes(backups.first().filesPath + QStringLiteral("/sig-backup.png")), QByteArray("in the backup"));
        EXPECT_EQ(leftovers(), QStringList());
    }
}

// With no journal there is nothing to finish, so the live data stays, the staged copies are
// removed and a ".replaced" folder goes back to its place.
TEST_F(CutRestore, ARestoreCutBeforeItsJournalLeavesTheShopAsItWasAndItsLeftoversGo)
{
    makeShop(QStringLiteral("shop"));
    stage();
    // Cut while the images folder was being swapped by an earlier program: the old folder is the shop's.
    ASSERT_TRUE(QDir().rename(paths.files, paths.files + QStringLiteral(".replaced")));
    finishCutRestore(paths);
    // All three customers, not the one in the staged copy.
    EXPECT_EQ(customers(), 3);
    EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-since.png")), QByteArray("signed since"));
    EXPECT_EQ(leftovers(), QStringList());
}

// Throwing is what stops the start; carrying on without a shop file would hide the loss behind a
// new, empty database.
TEST_F(CutRestore, AJournalThatCannotBeFinishedKeepsTheShopClosed)
{
    makeShop(QStringLiteral("shop"));
    // No shop file and nothing staged: opening would make an empty shop.
    QFile::remove(paths.database);
    writeRestoreJournal(paths, {RestoreJournal::Kind::AtStartup, kDamaged, {}});
    EXPECT_THROW(finishCutRestore(paths), BackupFailed);
    EXPECT_FALSE(QFile::exists(paths.database));
    // A record not of our writing names nothing to act on.
    ASSERT_TRUE(test::writeBytes(paths.database + QStringLiteral(".restore.json"), R"({"kind":"at-startup","damaged":"../../x"})"));
    // The damaged name becomes part of file paths, and "../../x" would lead out of the shop's
    // folder.
    EXPECT_THROW(finishCutRestore(paths), BackupFailed);
}

} // namespace
} // namespace tallimor

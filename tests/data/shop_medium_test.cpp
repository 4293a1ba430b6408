// The shop, its backups and saved files on disks that fail the way real ones do: read-only
// (a shop copied to a locked card or a read-only share) and full. Each such disk is mounted
// in a child process (support/child_medium.h): chmod stops no one running as root.
#include "core/disk_space.h"
#include "core/file_store.h"
#include "data/app_database.h"
#include "backups/backup_check.h"
#include "data/database_copy.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "backups/backup_restore.h"
#include "data/database_error.h"
#include "data/error_sentence.h"
#include "support/child_medium.h"
#include "support/file_bytes.h"
#include "support/repository_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tallimor {
namespace {

using test::inChildOn;
using test::localTime;

// Each test lays out a shop, a backup or raw bytes in a temporary directory, then runs the
// opening, checking, restoring or saving in a child whose read-only or small disk is mounted on
// the fixture's folder. The child hands back one string, and the parent compares it with the
// sentence a user would read. Folder listings taken before and after show whether anything was
// written beside the files, hidden ones included. What must be seen on a small disk is written and
// read inside the child; what must stay writable or outlive the child lies elsewhere in the
// temporary directory.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Fills the disk that holds `folder` until a write fails.
bool fillDisk(const QString& folder)
{
    // The ballast file stays when the QFile closes, so the disk is still full after this returns.
    // False means that the file could not even be created.
    QFile ballast(QDir(folder).filePath(QStringLiteral("ballast")));
    if (!ballast.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk(4096, 'b');
    // QFile buffers what it is given, so a write alone can report success on a full disk. The
    // flush makes the failure show here and ends the loop.
    while (ballast.write(chunk) == chunk.size() && ballast.flush()) {
    }
    return true;
}

// What opening the shop at `path` says at start, and whether a backup is offered for it.
QString openingSays(const QString& path)
{
    try {
        // The returned database is dropped at once, so the shop is closed again before "opened" is
        // returned.
        AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    } catch (const DatabaseError& error) {
        // The bracketed mark is the test's own, not the program's: one string from the child then
        // carries both the sentence and the decision on damage.
        return openFailureSentence(error.code(), path) + (isDamagedFile(error.code()) ? QStringLiteral(" [restore offered]") : QString());
    }
    return QStringLiteral("opened");
}

// Every test gets a fresh fixture and so its own directory. Only `folder` is covered by the
// child's disk; its siblings in `dir` stay on the ordinary one.
class ShopMedium : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("medium"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Only a path so far: a test that needs the shop on disk makes it itself.
        shop = QDir(folder).filePath(QStringLiteral("tallimor.db"));
    }

    // A shop with three customers at `path`, closed as the program leaves it (its header
    // names write-ahead logging).
    static void makeShop(const QString& path)
    {
        auto database = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
        for (int i = 0; i < 3; ++i)
            test::seedCustomer(*database, QStringLiteral("Customer %1").arg(i));
    }

    QTemporaryDir dir;
    QString folder;
    QString shop;
};

TEST_F(ShopMedium, AShopOnAReadOnlyDiskIsSaidToBeReadOnlyAndNoBackupIsOfferedForIt)
{
    makeShop(shop);
    // The shop as the program leaves it, and a plain copy of it (a backup: one file, no log).
    const QString copy = QDir(folder).filePath(QStringLiteral("copy.db"));
    copyDatabaseFile(shop, copy);
    // Taken once both files exist, so a log or any other file that opening leaves behind would
    // show as a difference.
    const QStringList before = listing(folder);
    for (const QString& path : {shop, copy}) {
        const QString said = inChildOn(folder, test::readOnlyDisk(), [&]() -> QString { return openingSays(path); });
        EXPECT_TRUE(said.contains(QStringLiteral("read-only"))) << path.toStdString() << ": " << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("[restore offered]"))) << path.toStdString();
    }
    EXPECT_EQ(listing(folder), before);
}

TEST_F(ShopMedium, TheCheckAndTheRestoreCopyLeaveNothingBesideTheBackupAndReadOneOnAReadOnlyDisk)
{
    makeShop(shop);
    const QString picked = dir.filePath(QStringLiteral("medium/picked.db"));
    ASSERT_TRUE(QFile::copy(shop, picked)); // a plain copy: its header names write-ahead logging
    // The staging folder is a sibling of `medium`, so the copy can still be written while the
    // backup's own disk is read-only.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("staged"))));
    const QString staged = dir.filePath(QStringLiteral("staged/tallimor.db.restoring"));
    const QStringList before = listing(folder);

    EXPECT_NO_THROW(checkBackupFile(picked));
    EXPECT_EQ(listing(folder), before) << "the check wrote beside the file it checked";
    ASSERT_NO_THROW(prepareRestoreCopy(picked, staged));
    EXPECT_EQ(listing(folder), before) << "the copy wrote beside the file it copied";
    // Removes the first copy, so that the one the child opens can only be its own.
    removeDatabaseFile(staged);

    const QString said = inChildOn(folder, test::readOnlyDisk(), [&]() -> QString {
        checkBackupFile(picked);
        prepareRestoreCopy(picked, staged);
        // Opening and counting proves the copy usable, not merely present: the three customers of
        // makeShop come back as "3".
        auto restored = AppDatabase::openAt(staged, AppDatabase::Mode::Inline);
        return QString::number(test::countRows(*restored, QStringLiteral("customers")));
    });
    EXPECT_EQ(said.toStdString(), "3");
    EXPECT_EQ(listing(folder), before);
    removeDatabaseFile(staged);
}

TEST_F(ShopMedium, ABackupWhoseLogBesideItHoldsPartOfItIsRefusedUntouched)
{
    makeShop(shop);
    // Copied while a connection had written to its log only.
    sqlite3* open = nullptr;
    // A plain SQLite connection is held open across the copying: closing the last one would fold
    // the log into the shop and delete it.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(shop).constData(), &open), SQLITE_OK);
    // Without automatic checkpoints the deletion stays in the -wal file. The main file still holds
    // three customers, so read alone it would give an outdated shop.
    ASSERT_EQ(sqlite3_exec(open, "PRAGMA wal_autocheckpoint = 0; DELETE FROM customers;", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString picked = dir.filePath(QStringLiteral("medium/picked.db"));
    ASSERT_TRUE(QFile::copy(shop, picked));
    ASSERT_TRUE(QFile::copy(shop + QStringLiteral("-wal"), picked + QStringLiteral("-wal")));
    sqlite3_close(open);
    const QByteArray bytes = test::readBytes(picked);
    const QStringList before = listing(folder);

    try {
        checkBackupFile(picked);
        ADD_FAILURE() << "accepted";
    } catch (const BackupRefused& refused) {
        // The problem code tells this refusal from one for a damaged or foreign file.
        EXPECT_EQ(refused.problem(), BackupProblem::LogBeside) << refused.what();
        EXPECT_TRUE(QString::fromUtf8(refused.what()).endsWith(QStringLiteral("Nothing was changed.")));
    }
    // Folding the log into the backup would change these bytes, and removing the log would change
    // the listing.
    EXPECT_EQ(test::readBytes(picked), bytes);
    EXPECT_EQ(listing(folder), before);
}

TEST_F(ShopMedium, AFullDiskAtStartIsSaidToBeFullWithWhatToDo)
{
    // Made outside the child: on the small disk only what it holds counts.
    makeShop(dir.filePath(QStringLiteral("made.db")));
    const QByteArray made = test::readBytes(dir.filePath(QStringLiteral("made.db")));
    // Both ways to start: false has no shop file yet and must create one, true opens a shop that
    // is already there.
    for (const bool existing : {false, true}) {
        const QString said = inChildOn(folder, test::smallDisk(512), [&]() -> QString {
            // The shop has to be written before the ballast, or there would be no room left for
            // it.
            if (existing && !test::writeBytes(shop, made))
                return QStringLiteral("no shop");
            if (!fillDisk(folder))
                return QStringLiteral("not filled");
            return openingSays(shop);
        });
        // A failed preparation returns "no shop" or "not filled", which fails here too and is
        // printed as the reason.
        EXPECT_TRUE(said.startsWith(QStringLiteral("The disk is full. Free some space on the disk that holds ")))
            << (existing ? "existing shop: " : "first start: ") << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(folder))) << said.toStdString();
    }
}

TEST_F(ShopMedium, AFullDiskAtTheStartUpRestoreIsSaidToBeFullAndTheDamagedFileStays)
{
    // The shop and its files lie on the disk that fills up, the backups outside it, so the child
    // can still read a good backup.
    const ShopPaths paths{shop, QDir(folder).filePath(QStringLiteral("files")), dir.filePath(QStringLiteral("backups"))};
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.db"));
    makeShop(elsewhere);
    // The backup comes from another, healthy shop but goes into the folder the restore will
    // search.
    makeBackup(ShopPaths{elsewhere, dir.filePath(QStringLiteral("no-files")), paths.backups}, localTime(2026, 12, 15, 9, 30));
    // 7 bytes 2000 times over make 14000 bytes that do not start with SQLite's header, so this is
    // no database.
    const QByteArray damaged = QByteArray("garbage").repeated(2000);
    const QString said = inChildOn(folder, test::smallDisk(512), [&]() -> QString {
        if (!test::writeBytes(shop, damaged) || !fillDisk(folder))
            return QStringLiteral("not prepared");
        try {
            restoreNewestGoodBackup(paths, localTime(2026, 12, 16, 8, 0));
        } catch (const BackupFailed& failed) {
            // Compared inside the child, because the damaged file was written to the child's small
            // disk and is not in the parent's folder.
            const bool kept = test::readBytes(shop) == damaged;
            return QString::fromUtf8(failed.what()) + (kept ? QString() : QStringLiteral(" [damaged file gone]"));
        }
        return QStringLiteral("restored");
    });
    EXPECT_TRUE(said.startsWith(QStringLiteral("The disk is full, so the backup could not be restored. Nothing was changed. "
                                               "Free some space on the disk that holds ")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("[damaged file gone]")));
}

TEST_F(ShopMedium, ASavedFileThatDoesNotFitNamesTheFullDiskAndAnyOtherFailureTheFolder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("Invoice INV-0001.pdf"));
    const QByteArray pdf(64 * 1024, 'p');
    // The sentence is made right after the failed write, in the same child, while the disk is
    // still in the state that caused the failure.
    const auto saving = [&] {
        return writeWholeFile(target, pdf) ? QStringLiteral("saved") : unsavedFileSentence(target, pdf.size(), QStringLiteral("document"));
    };
    const QString full = inChildOn(folder, test::smallDisk(256), [&] { return fillDisk(folder) ? saving() : QStringLiteral("not filled"); });
    EXPECT_EQ(full, QStringLiteral("The disk is full, so the document was not saved. %1, then save it again.").arg(freeSpaceAdvice(folder)));
    const QString readOnly = inChildOn(folder, test::readOnlyDisk(), saving);
    EXPECT_EQ(readOnly, QStringLiteral("The document could not be saved to %1. Choose another folder.").arg(QDir::toNativeSeparators(folder)));
    // The ballast went to the child's disk and the read-only one took nothing, so the parent's
    // folder is as empty as at the start.
    EXPECT_TRUE(listing(folder).isEmpty());
}

} // namespace
} // namespace tallimor

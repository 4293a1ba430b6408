// Backups of a live shop file and the check a file must pass before it may be restored.
#include "data/app_database.h"
#include "backups/backup_check.h"
#include "data/database_copy.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "backups/backup_restore.h"
#include "support/backup_faults.h"
#include "support/child_medium.h"
#include "support/file_bytes.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tallimor {
namespace {

using test::countRows;
using test::localTime;
using test::seedCustomer;

// A second connection to a file, as another program would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &m_handle); }
    // Closing rolls back a transaction that is still open, so nothing uncommitted outlives the
    // object.
    ~OtherConnection() { sqlite3_close(m_handle); }
    // Runs several statements from one string. A transaction begun in one call stays open for the
    // next, which is how a test holds a lock while other code runs.
    int exec(const char* sql) { return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_handle = nullptr;
};

qint64 customersIn(const QString& path)
{
    // Opens the file just as the program does and closes it on return, so a call also shows that
    // the file can be opened at all.
    auto database = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    return countRows(*database, QStringLiteral("customers"));
}



// Calls the backup functions directly, without a service or its futures. The shop has a folder of
// its own inside the temporary one, so scratch files made by a test do not mix with what is listed
// beside the shop.
class BackupFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        paths = {dir.filePath(QStringLiteral("shop/tallimor.db")), dir.filePath(QStringLiteral("shop/files")),
                 dir.filePath(QStringLiteral("shop/backups"))};
        // This also creates the shop folder above it, which has to exist before the next line
        // because SQLite does not create folders.
        QDir().mkpath(paths.files);
        database = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        for (int i = 0; i < 3; ++i)
            seedCustomer(*database, QStringLiteral("Customer %1").arg(i));
    }

    // Pages enough for several steps of a copy.
    void growPastOneStep()
    {
        // Twelve rows of 1 MiB make about 12 MiB, or some 3000 pages of 4096 bytes.
        database->execute(QStringLiteral("CREATE TABLE ballast (bytes BLOB)"));
        for (int i = 0; i < 12; ++i)
            database->execute(QStringLiteral("INSERT INTO ballast VALUES (zeroblob(1048576))"));
    }

    QTemporaryDir dir;
    ShopPaths paths;
    std::unique_ptr<AppDatabase> database;
};

// The other connection's row is written before the copy starts and committed while it runs. The
// copy must hold neither half of that change, and must not start again because of it.
TEST_F(BackupFiles, ACopyTakenWhileAnotherConnectionWritesHoldsOneMomentOfTheShop)
{
    growPastOneStep();
    OtherConnection other(paths.database);
    // A write transaction open elsewhere when the copy starts: its row is not in the copy.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO customers (id, name, created_at) VALUES ('late-1', 'Late', '2025-01-01T00:00:00.000')"), SQLITE_OK);
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    QList<int> copied;
    bool committed = false;
    // The callback runs between the steps of the copy, which is the one place where the test can
    // commit in the middle of it.
    copyDatabaseFile(paths.database, copy, [&](int done, int) {
        copied.append(done);
        // Committed while the copy is half-way: still not in the copy, and the copy goes on.
        if (!committed)
            committed = other.exec("COMMIT") == SQLITE_OK;
    });
    ASSERT_TRUE(committed);
    ASSERT_GT(copied.size(), 2) << "the copy ran in steps";
    // SQLite's own backup starts again when another connection changes the source, and the number
    // of pages done would then fall back. A list that only rises rules that out.
    EXPECT_TRUE(std::is_sorted(copied.begin(), copied.end())) << "the copy never started over";
    // The copy holds the ballast table as well, and this check lets it pass: comparing the schema
    // with the program's own is not done here.
    EXPECT_NO_THROW(checkBackupFile(copy));
    EXPECT_EQ(customersIn(copy), 3);
    // The shop has the late row, so the 3 in the copy is not there because the commit was lost.
    EXPECT_EQ(countRows(*database, QStringLiteral("customers")), 4);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-wal"))) << "a copy is one file";
}

TEST_F(BackupFiles, TheCheckRefusesEveryFileThatCannotBeRestored)
{
    const QString good = makeBackup(paths, localTime(2026, 12, 16, 9, 30)).databasePath;
    // The unchanged backup passes first, so every refusal below comes from what the case did to
    // it.
    ASSERT_NO_THROW(checkBackupFile(good));
    const QByteArray goodBytes = test::readBytes(good);

    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        BackupProblem problem;
    };
    // Returns a function that fits Case::make. sqlite3_open creates a file that is not there, so
    // the same helper edits a copy or makes a new database that was never a shop.
    const auto withSql = [](const char* sql) {
        return [sql](const QString& path) {
            sqlite3* handle = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &handle);
            sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
            sqlite3_close(handle);
        };
    };
    const Case cases[] = {
        {"missing file", [](const QString&) {}, BackupProblem::Missing},
        {"not a database", [](const QString& path) { ASSERT_TRUE(test::writeBytes(path, QByteArray("Name,Phone\nAda,555\n").repeated(50))); },
         BackupProblem::NotADatabase},
        {"newer version",
         [&](const QString& path) {
             ASSERT_TRUE(test::writeBytes(path, goodBytes));
             withSql("PRAGMA user_version = 3")(path);
         },
         BackupProblem::NewerVersion},
        {"truncated copy", [&](const QString& path) { ASSERT_TRUE(test::writeBytes(path, goodBytes.left(goodBytes.size() / 2))); },
         BackupProblem::Truncated},
        {"integrity failure",
         [&](const QString& path) {
             // An index's page overwritten: the file and its schema still read, only SQLite's
             // integrity check finds it.
             ASSERT_TRUE(test::writeBytes(path, goodBytes));
             int root = 0;
             {
                 sqlite3* handle = nullptr;
                 sqlite3_open(QFile::encodeName(path).constData(), &handle);
                 sqlite3_stmt* statement = nullptr;
                 // The root page of an index differs from file to file, so it is looked up and not
                 // written down as a fixed number.
                 sqlite3_prepare_v2(handle, "SELECT rootpage FROM sqlite_schema WHERE name = 'idx_customers_name'", -1,
                                    &statement, nullptr);
                 if (sqlite3_step(statement) == SQLITE_ROW)
                     root = sqlite3_column_int(statement, 0);
                 sqlite3_finalize(statement);
                 sqlite3_close(handle);
             }
             // 0 means that the index was not found, and page 1 holds the file header and the
             // schema. Overwriting that one would be caught by much simpler checks.
             ASSERT_GT(root, 1);
             QByteArray bytes = goodBytes;
             const int pageSize = 4096;
             // Pages are counted from 1, so page 12 starts at 11 * 4096 = 45056. Exactly one page
             // is replaced by as many bytes, and the size of the file still agrees with its
             // header.
             bytes.replace((root - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
             ASSERT_TRUE(test::writeBytes(path, bytes));
         },
         BackupProblem::Damaged},
        {"not a Tallimor database", withSql("CREATE TABLE notes (body TEXT); PRAGMA user_version = 2"),
         BackupProblem::NotTallimor},
    };
    for (const Case& c : cases) {
        // Each case has a file of its own, such as case-missing-file.db, so nothing is left over
        // from the case before.
        const QString path = dir.filePath(QStringLiteral("case-%1.db").arg(QString::fromLatin1(c.name).replace(u' ', u'-')));
        c.make(path);
        // The quick check, made before the owner is asked, refuses all but the damage only
        // SQLite's integrity check finds: that one reads the whole file.
        for (const BackupCheckDepth depth : {BackupCheckDepth::Whole, BackupCheckDepth::Quick}) {
            // Six cases at two depths give twelve checks. Eleven must be refused; the damaged
            // index at the quick depth is the one that must be accepted.
            const bool quick = depth == BackupCheckDepth::Quick;
            try {
                checkBackupFile(path, depth);
                // Reached only when the check did not throw, which is right for that single
                // combination and a failure for the others.
                if (!quick || c.problem != BackupProblem::Damaged)
                    ADD_FAILURE() << c.name << ": accepted" << (quick ? " by the quick check" : "");
            } catch (const BackupRefused& refused) {
                // The other side of the same rule: if the quick check found this damage, it would
                // have read the whole file, which is too slow before a question to the owner.
                EXPECT_FALSE(quick && c.problem == BackupProblem::Damaged) << c.name << ": the quick check read it all";
                EXPECT_EQ(refused.problem(), c.problem) << c.name << ": " << refused.what();
                EXPECT_TRUE(QString::fromUtf8(refused.what()).endsWith(QStringLiteral("Nothing was changed."))) << c.name;
            }
        }
    }
}

TEST_F(BackupFiles, TheNewestFourteenBackupsAreKeptWithTheirImages)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "png"));
    // What a backup cut short by a crash left, and a file of the owner's that only looks alike.
    ASSERT_TRUE(QDir().mkpath(paths.backups));
    // Named like a backup of 30 November with .part at the end, for the database and for the
    // images. notes.part ends the same way but does not follow the backup names, and must stay.
    ASSERT_TRUE(test::writeBytes(paths.backups + QStringLiteral("/tallimor-2026-11-30-093000.db.part"), "half"));
    ASSERT_TRUE(QDir().mkpath(paths.backups + QStringLiteral("/tallimor-2026-11-30-093000.files.part")));
    ASSERT_TRUE(test::writeBytes(paths.backups + QStringLiteral("/notes.part"), "mine"));
    QList<BackupEntry> made;
    // Sixteen backups against a limit of fourteen: those of the 1st and 2nd go, and those of the
    // 3rd to the 16th stay.
    for (int day = 1; day <= 16; ++day)
        made.append(makeBackup(paths, localTime(2026, 12, day, 9, 30)));
    const QList<BackupEntry> kept = listBackups(paths.backups);
    ASSERT_EQ(kept.size(), kBackupsKept);
    EXPECT_EQ(kept.first().takenAt, localTime(2026, 12, 16, 9, 30));
    EXPECT_EQ(kept.last().takenAt, localTime(2026, 12, 3, 9, 30));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(QFile::exists(made[i].databasePath));
        // The images go together with their database, or folders without a backup would pile up.
        EXPECT_FALSE(QFile::exists(made[i].filesPath));
    }
    EXPECT_EQ(test::readBytes(kept.first().filesPath + QStringLiteral("/sig-a.png")), QByteArray("png"));
    // Two within one second both stay, the later one first.
    const BackupEntry again = makeBackup(paths, localTime(2026, 12, 16, 9, 30));
    // Both carry the same time, so the order cannot come from takenAt alone. The second gets a
    // name of its own and does not overwrite the first.
    EXPECT_EQ(listBackups(paths.backups).first().databasePath, again.databasePath);
    EXPECT_NE(again.databasePath, made.last().databasePath);
    EXPECT_EQ(QDir(paths.backups).entryList({QStringLiteral("*.part")}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.part")});
}

TEST_F(BackupFiles, ABackupsFolderThatCannotBeWrittenIsSaidPlainly)
{
    ASSERT_TRUE(test::writeBytes(paths.backups, "a file where the folder should be"));
    try {
        // The call has to throw; the line after it is reached only when it did not.
        makeBackup(paths, localTime(2026, 12, 16, 9, 30));
        ADD_FAILURE() << "a backup was made";
    } catch (const BackupFailed& failed) {
        EXPECT_TRUE(QString::fromUtf8(failed.what()).contains(QStringLiteral("cannot be written to, so no backup was made")))
            << failed.what();
    }
}

// The damaged shop, its log and its images are moved aside under one name, and the newest backup
// that passes the check takes their place. Nothing of the old shop is deleted, since it may hold
// work done after the backup.
TEST_F(BackupFiles, AtStartTheNewestGoodBackupReplacesADamagedFileWhichIsKeptWithItsLog)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "signed"));
    makeBackup(paths, localTime(2026, 12, 14, 9, 30));
    const BackupEntry newest = makeBackup(paths, localTime(2026, 12, 15, 9, 30));
    // The newest backup is cut short: the one before it is restored.
    const QByteArray whole = test::readBytes(newest.databasePath);
    // Half a file still begins with a proper header, so the newest backup looks right by its name
    // and start and has to be refused by the check.
    ASSERT_TRUE(test::writeBytes(newest.databasePath, whole.left(whole.size() / 2)));
    // The shop is closed before its files are overwritten, so the connection cannot write its own
    // log over the planted one.
    database.reset();
    const QByteArray damaged = QByteArray("garbage").repeated(2000);
    ASSERT_TRUE(test::writeBytes(paths.database, damaged));
    // The log belongs to the damaged file. Left under the shop's name, it would lie beside a
    // restored database it was not written for.
    ASSERT_TRUE(test::writeBytes(paths.database + QStringLiteral("-wal"), "old log"));
    ASSERT_TRUE(test::writeBytes(paths.database + QStringLiteral("-shm"), "old index"));
    // One image is lost and one is new since the backup, so the folder has to be exchanged as a
    // whole and not just filled up.
    QFile::remove(paths.files + QStringLiteral("/sig-a.png"));
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-b.png"), "signed since"));

    const StartupRestore done = restoreNewestGoodBackup(paths, localTime(2026, 12, 16, 8, 0));
    // The backup of the 15th was cut short, so the one of the 14th is used.
    EXPECT_EQ(done.backup.takenAt, localTime(2026, 12, 14, 9, 30));
    EXPECT_EQ(QFileInfo(done.damagedKeptAs).fileName(), QStringLiteral("tallimor-damaged-2026-12-16-080000.db"));
    EXPECT_EQ(QFileInfo(done.damagedKeptAs).absolutePath(), QFileInfo(paths.database).absolutePath());
    EXPECT_EQ(test::readBytes(done.damagedKeptAs), damaged);
    EXPECT_EQ(test::readBytes(done.damagedKeptAs + QStringLiteral("-wal")), QByteArray("old log"));
    EXPECT_EQ(test::readBytes(done.damagedKeptAs + QStringLiteral("-shm")), QByteArray("old index"));
    EXPECT_FALSE(QFile::exists(paths.database + QStringLiteral("-wal")));
    EXPECT_EQ(customersIn(paths.database), 3);
    EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-a.png")), QByteArray("signed"));
    // The images made since the backup are kept beside the damaged file, as it is.
    EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral("/sig-b.png")));
    EXPECT_EQ(QFileInfo(done.filesKeptAs).fileName(), QStringLiteral("tallimor-damaged-2026-12-16-080000.files"));
    EXPECT_EQ(test::readBytes(done.filesKeptAs + QStringLiteral("/sig-b.png")), QByteArray("signed since"));
    // Working names used while files are exchanged must be gone once it has succeeded; hidden ones
    // are looked for too.
    EXPECT_EQ(QDir(QFileInfo(paths.database).absolutePath()).entryList({QStringLiteral("*.restor*"), QStringLiteral("*.replaced")},
                                                                       QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// The folder holds no backup at all. The damaged file has to stay under its own name, because
// moving it would leave the owner with no shop file.
TEST_F(BackupFiles, AtStartWithoutAGoodBackupNothingIsMoved)
{
    database.reset();
    ASSERT_TRUE(test::writeBytes(paths.database, QByteArray("garbage").repeated(2000)));
    EXPECT_THROW(restoreNewestGoodBackup(paths, localTime(2026, 12, 16, 8, 0)), BackupFailed);
    EXPECT_EQ(test::readBytes(paths.database), QByteArray("garbage").repeated(2000));
    EXPECT_EQ(QDir(QFileInfo(paths.database).absolutePath()).entryList({QStringLiteral("tallimor-damaged-*")}).size(), 0);
}

TEST_F(BackupFiles, ABackupNamedInTheFutureNeitherStandsInForTodayNorPushesGoodOnesOut)
{
    // Made while the clock was set a year ahead.
    const BackupEntry ahead = makeBackup(paths, localTime(2027, 12, 20, 9, 30));
    QList<BackupEntry> made;
    for (int day = 1; day <= kBackupsKept; ++day) {
        // The backup from 2027 is already there on each of these days and must not be taken for
        // one of them. The answer turns to true only after that day's own backup.
        EXPECT_FALSE(backupTakenOn(paths.backups, localTime(2026, 12, day, 8, 0).date())) << day;
        made.append(makeBackup(paths, localTime(2026, 12, day, 9, 30)));
        EXPECT_TRUE(backupTakenOn(paths.backups, localTime(2026, 12, day, 10, 0).date())) << day;
    }
    for (const BackupEntry& entry : made)
        EXPECT_TRUE(QFile::exists(entry.databasePath)) << entry.databasePath.toStdString();
    // It is shown first, and still kept once a fifteenth real day rotates the oldest out.
    EXPECT_EQ(listBackups(paths.backups).first().databasePath, ahead.databasePath);
    // One ahead and fourteen real ones make fifteen; this adds a sixteenth and the 1st is removed.
    // Fifteen remain, kBackupsKept + 1, because the one ahead is not counted against the limit.
    makeBackup(paths, localTime(2026, 12, 15, 9, 30));
    EXPECT_FALSE(QFile::exists(made.first().databasePath));
    EXPECT_TRUE(QFile::exists(made[1].databasePath));
    EXPECT_TRUE(QFile::exists(ahead.databasePath));
    EXPECT_EQ(listBackups(paths.backups).size(), kBackupsKept + 1);
}

// The fourteen places are taken by good backups. If damaged copies were counted, two more days
// would push two good ones out, and two weeks would leave none.
TEST_F(BackupFiles, ACopyOfADamagedShopIsKeptApartAndNeverPushesAGoodBackupOut)
{
    QList<BackupEntry> good;
    for (int day = 1; day <= kBackupsKept; ++day)
        good.append(makeBackup(paths, localTime(2026, 12, day, 9, 30)));
    database.reset();
    // The fixture's connection was closed just before, so the damage is written to a file that
    // nobody holds open.
    ASSERT_TRUE(test::damageCustomersTable(paths.database));
    ASSERT_NO_THROW(customersIn(good.last().databasePath)) << "the good backups open";
    for (int day = 15; day <= 16; ++day) {
        try {
            // A copy is made and kept, yet the call ends in BackupFailed: the caller must not take
            // it for a backup.
            makeBackup(paths, localTime(2026, 12, day, 9, 30));
            ADD_FAILURE() << "a damaged copy was counted as a backup";
        } catch (const BackupFailed& failed) {
            EXPECT_EQ(QString::fromUtf8(failed.what()), damagedShopSentence(paths.backups));
        }
        EXPECT_EQ(listBackups(paths.backups).size(), kBackupsKept) << day;
        for (const BackupEntry& entry : good)
            EXPECT_TRUE(QFile::exists(entry.databasePath)) << entry.databasePath.toStdString();
        // Only the latest damaged copy is kept.
        const QDir damaged(damagedBackupsFolder(paths.backups));
        // On the 16th the copy of the 15th is gone, so a shop that stays damaged does not fill the
        // disk. The entry is a database alone, without an images folder beside it.
        EXPECT_EQ(damaged.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("tallimor-2026-12-%1-093000.db").arg(day)});
        ASSERT_TRUE(damagedBackup(paths.backups).has_value());
        EXPECT_EQ(damagedBackup(paths.backups)->takenAt, localTime(2026, 12, day, 9, 30));
    }
    // The copy is moved to its own folder under its final name, so no unfinished name may be left
    // among the backups.
    EXPECT_TRUE(QDir(paths.backups).entryList({QStringLiteral("*.part*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(BackupFiles, WhatABackupCutShortLeftGoesAtTheNextBackupAndWholeBackupsStay)
{
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "png"));
    const BackupEntry whole = makeBackup(paths, localTime(2026, 12, 9, 9, 30));
    const QByteArray wholeBytes = test::readBytes(whole.databasePath);
    const QStringList leftovers = test::plantCrashLeftovers(paths.backups);
    ASSERT_FALSE(leftovers.isEmpty());
    // It ends like an unfinished backup, but its name has no date in it, so the clean-up has to
    // leave it alone.
    ASSERT_TRUE(test::writeBytes(paths.backups + QStringLiteral("/notes.db.part"), "mine"));
    const BackupEntry next = makeBackup(paths, localTime(2026, 12, 13, 9, 30));
    for (const QString& path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    // Compared byte for byte: the clean-up must not have changed the finished backup that lies
    // among the leftovers.
    EXPECT_EQ(test::readBytes(whole.databasePath), wholeBytes);
    EXPECT_EQ(test::readBytes(whole.filesPath + QStringLiteral("/sig-a.png")), QByteArray("png"));
    EXPECT_EQ(test::readBytes(next.filesPath + QStringLiteral("/sig-a.png")), QByteArray("png"));
    EXPECT_EQ(test::readBytes(paths.backups + QStringLiteral("/notes.db.part")), QByteArray("mine"));
    EXPECT_EQ(listBackups(paths.backups).size(), 2);
}

// Makes a backup in a child process whose backups folder is a tmpfs of `kilobytes`: a disk
// that really fills up. Answers the sentence the backup failed with (empty when it was made).
QString backupOnASmallDisk(const ShopPaths& paths, int kilobytes)
{
    // The small disk is put over the backups folder for the child process alone, and the folder
    // outside stays as it was. BackupFailed is caught inside because an exception cannot leave the
    // process; its sentence comes back as the answer.
    return test::inChildOn(paths.backups, test::smallDisk(kilobytes), [&] {
        try {
            makeBackup(paths, QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        } catch (const BackupFailed& failed) {
            return QString::fromUtf8(failed.what());
        }
        return QString();
    });
}

TEST_F(BackupFiles, AFullBackupsFolderIsSaidWithWhatToDoAndTheNextBackupIsMade)
{
    EXPECT_TRUE(backupsFolderFullSentence(paths.backups).startsWith(QStringLiteral("The backups folder is full")));
    // The folder must exist before a disk can be mounted on it.
    ASSERT_TRUE(QDir().mkpath(paths.backups));
    // The database has to fit on the disk of 2048 KB, or the first try would already fail on the
    // database and never reach the images.
    ASSERT_LT(QFileInfo(paths.database).size(), 1024 * 1024);
    // The disk fills up during the database copy, or only once the images are copied.
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), QByteArray(3 * 1024 * 1024, 'p')));
    // A database under 1 MiB fits and the image of 3 MiB does not, so this run fails at the second
    // stage. With 12 MiB of ballast added, the next run fails at the first.
    EXPECT_EQ(backupOnASmallDisk(paths, 2048).toStdString(), backupsFolderFullSentence(paths.backups).toStdString()) << "while copying the images";
    growPastOneStep();
    EXPECT_EQ(backupOnASmallDisk(paths, 2048).toStdString(), backupsFolderFullSentence(paths.backups).toStdString()) << "while copying the database";
    // Room again: the next try makes it.
    EXPECT_TRUE(listBackups(paths.backups).isEmpty());
    makeBackup(paths, localTime(2026, 12, 16, 10, 0));
    EXPECT_EQ(listBackups(paths.backups).size(), 1);
}

// Two backups are whole files that open without trouble, but one has a foreign trigger and the
// other a version its tables do not match. They must be passed over before anything is moved, not
// once the shop is already set aside.
TEST_F(BackupFiles, AtStartABackupWhoseSchemaIsNotTallimorsOwnIsPassedOverAndNothingIsMoved)
{
    const BackupEntry good = makeBackup(paths, localTime(2026, 12, 13, 9, 30));
    const BackupEntry older = makeBackup(paths, localTime(2026, 12, 14, 9, 30));
    const BackupEntry newest = makeBackup(paths, localTime(2026, 12, 15, 9, 30));
    // The connection is a temporary that closes when the statement ends, so the edit is finished
    // before the file is read again.
    const auto edit = [](const QString& path, const char* sql) { return OtherConnection(path).exec(sql); };
    ASSERT_EQ(edit(newest.databasePath, "CREATE TRIGGER wipe AFTER INSERT ON customers BEGIN DELETE FROM payments; END"), SQLITE_OK);
    ASSERT_EQ(edit(older.databasePath, "PRAGMA user_version = 1"), SQLITE_OK); // yet it has auth_session
    const QString setAside = dir.filePath(QStringLiteral("good.db"));
    // The one good backup is moved out of the folder for the first attempt, which leaves two that
    // cannot be used.
    ASSERT_TRUE(QFile::rename(good.databasePath, setAside));
    database.reset();
    const QByteArray damaged = QByteArray("garbage").repeated(2000);
    ASSERT_TRUE(test::writeBytes(paths.database, damaged));
    const auto listing = [](const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };
    const QString shopFolder = QFileInfo(paths.database).absolutePath();
    const QStringList backupsBefore = listing(paths.backups);
    const QStringList shopBefore = listing(shopFolder);

    EXPECT_THROW(restoreNewestGoodBackup(paths, localTime(2026, 12, 16, 8, 0)), BackupFailed);
    EXPECT_EQ(test::readBytes(paths.database), damaged);
    EXPECT_EQ(listing(paths.backups), backupsBefore);
    // Both folders list the same names as before, so the failed search left neither a damaged copy
    // nor a working file.
    EXPECT_EQ(listing(shopFolder), shopBefore);

    // With a good one older still, that one is restored.
    ASSERT_TRUE(QFile::rename(setAside, good.databasePath));
    // The same call succeeds once the good backup is back: the search goes past the 15th and the
    // 14th to the 13th.
    EXPECT_EQ(restoreNewestGoodBackup(paths, localTime(2026, 12, 16, 8, 5)).backup.takenAt, localTime(2026, 12, 13, 9, 30));
    EXPECT_EQ(customersIn(paths.database), 3);
}

} // namespace
} // namespace tallimor

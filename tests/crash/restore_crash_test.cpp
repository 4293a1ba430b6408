// Kills tallimor_crash_worker with SIGKILL at random moments while it restores backups (into
// the open shop, and at start-up over a damaged file) and while it imports CSV files, then
// starts as the program does (a cut restore finished before the shop opens) and checks: the
// shop passes SQLite's integrity check, its data is wholly before or wholly after, the images
// go with their data, a restore under way never leaves an empty shop or no shop, and nothing
// of a cut restore is left. The kill counts follow crash_support.h.
#include "core/clock.h"
#include "crash_support.h"
#include "data/app_database.h"
#include "backups/backup_folder.h"
#include "data/database_error.h"
#include "backups/restore_journal.h"
#include "backups/backup_service.h"
#include "restore_worker.h"
#include "support/future_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallimor;
using namespace tallimor::crash;

namespace {

ShopPaths shopIn(const QTemporaryDir& dir)
{
    return {dir.filePath(QStringLiteral("tallimor.db")), dir.filePath(QStringLiteral("files")), dir.filePath(QStringLiteral("backups"))};
}

QString integrityOf(AppDatabase& db)
{
    const Rows rows = db.rawQuery(QStringLiteral("PRAGMA integrity_check"));
    return rows.size() == 1 ? rows.first().value(QStringLiteral("integrity_check")).toString() : QStringLiteral("several problems");
}

// The one state the database at `path` holds ("a" or "b"), or what is wrong with it.
QString stateOf(const QString& path)
{
    std::unique_ptr<AppDatabase> db;
    try {
        db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    } catch (const DatabaseError& error) {
        return QStringLiteral("does not open: ") + QString::fromUtf8(error.what());
    }
    if (integrityOf(*db) != QStringLiteral("ok"))
        return QStringLiteral("fails its integrity check");
    const Rows letters = db->rawQuery(QStringLiteral("SELECT substr(name, 1, 1) AS letter, COUNT(*) AS n FROM customers GROUP BY letter"));
    if (letters.size() != 1 || letters.first().value(QStringLiteral("n")).toInt() != kRestoreCustomers)
        return QStringLiteral("is a mix of %1 states").arg(letters.size());
    return letters.first().value(QStringLiteral("letter")).toString();
}

// The images a folder holds, by name.
QStringList imagesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// The images state `letter` goes with.
QStringList imagesOf(const QString& letter)
{
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names << QStringLiteral("sig-%1-%2.png").arg(letter).arg(i);
    names.sort();
    return names;
}

// The state the shop's file holds as a kill left it, read without changing it.
QString heldBeforeTheStart(const QString& path)
{
    sqlite3* handle = nullptr;
    QString letter;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT substr(name, 1, 1) FROM customers LIMIT 1", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            letter = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return letter;
}

// What a cut restore may have left beside the shop.
QStringList restoreLeftovers(const ShopPaths& paths)
{
    QStringList found;
    for (const QString& path : QStringList{stagedDatabasePath(paths), stagedDatabasePath(paths) + QStringLiteral("-journal"),
                                stagedFilesPath(paths), paths.files + QStringLiteral(".replaced"),
                                paths.database + QStringLiteral(".restore.json")}) {
        if (QFileInfo::exists(path))
            found << QFileInfo(path).fileName();
    }
    return found;
}

class RestoreCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(worker).isExecutable()) << "the crash worker is missing: " << worker.toStdString();
        ASSERT_TRUE(dir.isValid());
        paths = shopIn(dir);
    }

    // The next start, as far as the shop and its folders go: a cut restore is finished first.
    void startAgain(int kill)
    {
        try {
            finishCutRestore(paths);
        } catch (const std::exception& failed) {
            FAIL() << "after kill " << kill << ": the start refuses the shop: " << failed.what();
        }
        EXPECT_EQ(restoreLeftovers(paths), QStringList()) << "after kill " << kill;
    }

    // For even kills: true at a random moment up to `withinUs` after a restore's journal
    // appeared (the first, second or third restore of the run). Asked again after a stop that
    // found the journal gone, it is true as soon as the next journal appears.
    std::function<bool()> aimAtJournal(int kill, int withinUs)
    {
        if (kill % 2 == 1)
            return {};
        const QString journal = paths.database + QStringLiteral(".restore.json");
        const int skip = int(random.bounded(3u));
        const qint64 delayNs = qint64(random.bounded(quint32(withinUs) + 1)) * 1000;
        return [journal, skip = skip, delayNs = delayNs, seen = 0, was = false, since = QElapsedTimer()]() mutable {
            if (!since.isValid()) {
                const bool there = QFileInfo::exists(journal);
                if (there && !was && ++seen > skip)
                    since.start();
                was = there;
            }
            if (!since.isValid() || since.nsecsElapsed() < delayNs)
                return false;
            since.invalidate();
            skip = seen;
            delayNs = 0;
            return true;
        };
    }

    // Whether the kill would cut a restore after its journal: the worker stands stopped when asked.
    std::function<bool()> insideJournaledSteps(int kill) const
    {
        if (kill % 2 == 1)
            return {};
        const QString journal = paths.database + QStringLiteral(".restore.json");
        return [journal] { return QFileInfo::exists(journal); };
    }

    const QString worker = QStringLiteral(TALLIMOR_CRASH_WORKER);
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random{seed};
    QTemporaryDir dir;
    ShopPaths paths;
};

TEST_F(RestoreCrash, EveryKillDuringARestoreIntoTheOpenShopLeavesItWhollyBeforeOrAfterWithItsImages)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const int kills = killCount();
    int underWay = 0;
    int dataIn = 0;
    int restores = 0;
    QString held = QStringLiteral("a"); // the worker's shop starts as state a
    for (int kill = 1; kill <= kills; ++kill) {
        QByteArray output;
        // Every other kill aims at the journaled steps, a small part of each restore.
        runUntilKilled(worker, {QStringLiteral("restore"), dir.path()}, random, output, 3000, aimAtJournal(kill, 40000),
                       insideJournaledSteps(kill));
        if (HasFatalFailure())
            return;
        QString target = held == QStringLiteral("a") ? QStringLiteral("b") : QStringLiteral("a");
        for (const QString& line : completeLines(output)) {
            if (line.startsWith(QStringLiteral("restored "))) {
                ++restores;
                target = line.endsWith(u'a') ? QStringLiteral("b") : QStringLiteral("a");
            }
        }
        const bool journaled = QFile::exists(paths.database + QStringLiteral(".restore.json"));
        underWay += journaled;
        // The window where the data is in and the images are not yet.
        dataIn += journaled && heldBeforeTheStart(paths.database) == target;
        startAgain(kill);
        if (HasFatalFailure())
            return;

        const QString state = stateOf(paths.database);
        ASSERT_TRUE(state == QStringLiteral("a") || state == QStringLiteral("b")) << "after kill " << kill << ": the shop " << state.toStdString();
        held = state;
        EXPECT_EQ(imagesIn(paths.files), imagesOf(state)) << "after kill " << kill;
        // The newest backup holds what the shop holds: a recovery would return it.
        const QList<BackupEntry> backups = listBackups(paths.backups);
        if (!backups.isEmpty()) {
            EXPECT_EQ(stateOf(backups.first().databasePath), state) << "after kill " << kill;
            EXPECT_EQ(imagesIn(backups.first().filesPath), imagesOf(state)) << "after kill " << kill;
        }
        // The next start's backup, on a day already backed up, only clears what a backup cut short left.
        const ScopedFixedClock clock(backups.isEmpty() ? QDateTime::currentDateTime() : backups.first().takenAt);
        BackupService service(nullptr, [p = paths] { return p; });
        auto due = service.backUpIfDue();
        ASSERT_TRUE(test::waitForFuture(due, 60000));
        EXPECT_EQ(notWholeBackups(paths.backups), QStringList()) << "after kill " << kill;
    }
    EXPECT_GT(underWay, 0) << "no kill landed inside a restore's journaled steps";
    std::printf("%d kills during restores into the open shop (%d restores finished), %d cut after the journal, %d of them "
                "with the data in and the images not yet\n", kills, restores, underWay, dataIn);
}

TEST_F(RestoreCrash, EveryKillDuringAStartupRestoreLeavesTheDamagedShopOrTheBackupNeverNoShop)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const int kills = killCount();
    int underWay = 0;
    int noShopFile = 0;
    int before = 0;
    const QDir shopFolder(dir.path());
    for (int kill = 1; kill <= kills; ++kill) {
        QByteArray output;
        runUntilKilled(worker, {QStringLiteral("startup-restore"), dir.path()}, random, output, 3000, aimAtJournal(kill, 300),
                       insideJournaledSteps(kill));
        if (HasFatalFailure())
            return;
        // Killed between signing and the end of that restore: the image must be somewhere.
        const bool signedSince = completeLines(output).last() == QStringLiteral("signed");
        underWay += QFile::exists(paths.database + QStringLiteral(".restore.json"));
        noShopFile += !QFile::exists(paths.database);
        startAgain(kill);
        if (HasFatalFailure())
            return;

        ASSERT_TRUE(QFile::exists(paths.database)) << "after kill " << kill << ": no shop file, so an empty one would be made";
        const QString state = stateOf(paths.database);
        QStringList keptImages;
        for (const QString& kept : shopFolder.entryList({QStringLiteral("tallimor-damaged-*.files")}, QDir::Dirs))
            keptImages << imagesIn(shopFolder.filePath(kept));
        if (state == QStringLiteral("a")) {
            EXPECT_EQ(imagesIn(paths.files), imagesOf(QStringLiteral("a"))) << "after kill " << kill;
            if (signedSince) {
                EXPECT_TRUE(keptImages.contains(QStringLiteral("sig-d.png"))) << "after kill " << kill << ": an image made since the backup is lost";
            }
        } else {
            // Still the damaged file, with the images it had.
            ++before;
            EXPECT_TRUE(state.startsWith(QStringLiteral("does not open"))) << "after kill " << kill << ": the shop " << state.toStdString();
            EXPECT_TRUE(imagesIn(paths.files).contains(QStringLiteral("sig-a-0.png"))) << "after kill " << kill;
            if (signedSince) {
                EXPECT_TRUE(imagesIn(paths.files).contains(QStringLiteral("sig-d.png"))) << "after kill " << kill;
            }
        }
        // Kept files are the test's to clear: they would fill the disk over many kills.
        for (const QString& kept : shopFolder.entryList({QStringLiteral("tallimor-damaged-*")}, QDir::Files | QDir::Dirs)) {
            QFile::remove(shopFolder.filePath(kept));
            QDir(shopFolder.filePath(kept)).removeRecursively();
        }
    }
    EXPECT_GT(underWay, 0) << "no kill landed inside a start-up restore's journaled steps";
    std::printf("%d kills during start-up restores, %d cut after the journal (%d between the two renames, no shop file), "
                "%d left the damaged file\n", kills, underWay, noShopFile, before);
}

TEST_F(RestoreCrash, EveryKillDuringACsvImportLeavesEachFileWhollyImportedOrNotAtAll)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const int kills = killCount();
    int cutShort = 0;
    int finished = 0;
    QStringList imported;
    // A loaded machine can stretch an import past every moment of the usual window; the
    // window widens until imports finish, so the kills land both inside and between them.
    int longestMs = 600;
    for (int kill = 1; kill <= kills; ++kill) {
        // A new shop every ten kills, so the checks of a long run stay quick.
        if (kill % 10 == 1) {
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(paths.database + suffix);
            imported.clear();
        }
        QByteArray output;
        runUntilKilled(worker, {QStringLiteral("import"), paths.database, QString::number(random.generate())}, random, output,
                       longestMs);
        if (HasFatalFailure())
            return;
        const QStringList lines = completeLines(output);
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("imported "))) {
                imported << line.section(QLatin1Char(' '), 1, 1);
                ++finished;
            }
        }
        cutShort += lines.last().startsWith(QStringLiteral("importing "));
        if (finished == 0)
            longestMs = std::min(longestMs * 2, 60000);

        auto db = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        ASSERT_EQ(integrityOf(*db), QStringLiteral("ok")) << "after kill " << kill;
        const Rows batches = db->rawQuery(QStringLiteral(
            "SELECT substr(name, 7, instr(name, ' row ') - 7) AS batch, COUNT(*) AS n FROM customers GROUP BY batch"));
        QStringList present;
        for (const Row& batch : batches) {
            present << batch.value(QStringLiteral("batch")).toString();
            EXPECT_EQ(batch.value(QStringLiteral("n")).toInt(), kImportRows)
                << "after kill " << kill << ": batch " << present.last().toStdString() << " is imported in part";
        }
        for (const QString& batch : std::as_const(imported))
            EXPECT_TRUE(present.contains(batch)) << "after kill " << kill << ": batch " << batch.toStdString() << " was reported imported";
    }
    EXPECT_GT(finished, 0) << "no import finished before any kill";
    EXPECT_GT(cutShort, 0) << "no kill landed inside an import";
    std::printf("%d kills during CSV imports, %d imports finished, %d cut inside an import\n", kills, finished, cutShort);
}

} // namespace

/*
 * Starts the program against throwaway documents folders and checks which window comes back: the
 * main window when the shop opens, or the error window with its labels and buttons when it does
 * not. startTallimor takes no arguments and finds the folder itself, so a test shapes the outcome
 * by what it puts on disk beforehand. The restore tests make real backups or journals, break or
 * remove the shop file, and then either press the error window's buttons or simply start again.
 * The moc include at the end is needed because a Q_OBJECT class is declared in this source file.
 */
#include "app/startup.h"
#include "app/startup_error.h"
#include "core/clock.h"
#include "data/app_database.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "backups/restore_journal.h"
#include "support/file_bytes.h"
#include "support/future_wait.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QLabel>
#include <QDesktopServices>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// A label that cannot be found gives "<missing name>" instead of a null dereference, so a failed
// comparison prints which label was absent.
QString labelText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// AppDatabase::open() hands out one database for the whole run, so it is closed after each test;
// otherwise the next start could be handed the database of the previous test's folder.
class Startup : public ::testing::Test {
protected:
    void SetUp() override { documents = test::TempHome::freshDocumentsFolder(); }
    void TearDown() override { AppDatabase::closeShared(); }
    QString documents;
};

} // namespace

TEST_F(Startup, FirstStartCreatesTheDatabaseAndShowsTheApplication)
{
    const auto window = startTallimor();
    ASSERT_TRUE(qobject_cast<QMainWindow*>(window.get()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tallimor"));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Tallimor/tallimor.db")));
    EXPECT_EQ(AppDatabase::open().get(), AppDatabase::open().get()); // one database per run
}

// Each case spoils a fresh folder in its own way and must end in the error window with a message
// written for the owner.
TEST_F(Startup, FailuresShowTheStartupErrorWithTheUnderlyingMessage)
{
    struct Case {
        const char* name;
        // Runs on the case's empty documents folder before the start, and leaves behind the state
        // that makes the start fail.
        std::function<void(const QString& documents)> prepare;
        QString expectedFragment;
    };
    const Case cases[] = {
        {"folder cannot be created",
         [](const QString& docs) {
             // A plain file takes the name the shop's folder needs, so creating that folder fails.
             // Opening for writing is what creates the file; nothing has to be written.
             QFile blocker(docs + QStringLiteral("/Tallimor"));
             blocker.open(QIODevice::WriteOnly);
         },
         QStringLiteral("Could not create the folder")},
        {"database is a text file",
         [](const QString& docs) {
             QDir().mkpath(docs + QStringLiteral("/Tallimor"));
             QFile text(docs + QStringLiteral("/Tallimor/tallimor.db"));
             text.open(QIODevice::WriteOnly);
             // The 22-byte line repeated 100 times makes 2,200 bytes. That is more than SQLite's
             // 100-byte header and lacks its opening mark, so SQLite refuses the file, where an
             // empty one would pass as a new database.
             text.write(QByteArray("not a database at all\n").repeated(100));
         },
         QStringLiteral("It is not a database Tallimor can read")},
    };
    for (const Case& c : cases) {
        // A folder of its own for each case: the blocking file of the first would otherwise stop
        // the second from making its shop folder.
        const QString docs = test::TempHome::freshDocumentsFolder();
        c.prepare(docs);
        const auto window = startTallimor();
        auto* error = qobject_cast<StartupError*>(window.get());
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(labelText(error, "startupErrorHeadline"), QStringLiteral("Tallimor could not start.")) << c.name;
        EXPECT_TRUE(labelText(error, "startupErrorMessage").contains(c.expectedFragment))
            << c.name << ": " << labelText(error, "startupErrorMessage").toStdString();
        // This is SQLite's own wording, which must be replaced by the program's and not shown
        // beside it.
        EXPECT_FALSE(labelText(error, "startupErrorMessage").contains(QStringLiteral("file is not a database"))) << c.name;
        EXPECT_FALSE(labelText(error, "startupErrorTrace").isEmpty()) << c.name;
        // The small line is for the owner too: no C++ type names.
        for (const char* technical : {"::", "Exception type", "std", "tallimor"})
            EXPECT_FALSE(labelText(error, "startupErrorTrace").contains(QLatin1String(technical), Qt::CaseInsensitive))
                << c.name << ": " << labelText(error, "startupErrorTrace").toStdString();
        // pixelSize() is -1 for a font sized in points, so this also requires the size to have
        // been set in pixels.
        EXPECT_EQ(labelText(error, "startupErrorTrace").isEmpty() ? 0 : error->findChild<QLabel*>(QStringLiteral("startupErrorTrace"))->font().pixelSize(), 11);
    }
}

namespace {

// Receives the folders the program asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls its handler by method name, so this has to be a slot taking a QUrl.
    void open(const QUrl& url) { urls.append(url); }
};



} // namespace

// The backup is taken while the shop is whole; only then are the database, its log and the
// signature images changed, so each later check can tell backup content from damaged content.
TEST_F(Startup, ADamagedShopFileIsNamedAndTheNewestBackupRestoredWithTheDamagedFileKept)
{
    const QString shop = documents + QStringLiteral("/Tallimor");
    const ShopPaths paths{shop + QStringLiteral("/tallimor.db"), shop + QStringLiteral("/files"), shop + QStringLiteral("/backups")};
    QDir().mkpath(paths.files);
    {
        // The inner scope lets go of the database before its file is overwritten below.
        auto database = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        test::seedCustomer(*database);
        test::seedCustomer(*database);
        ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-a.png"), "signature"));
        makeBackup(paths, test::localTime(2026, 12, 15, 9, 30));
    }
    // Held in a variable so that the file set aside can be compared byte for byte after the
    // restore.
    const QByteArray damaged = QByteArray("this is no database\n").repeated(500);
    ASSERT_TRUE(test::writeBytes(paths.database, damaged));
    // SQLite's failed open may already have emptied the log; either way none stays beside the new file.
    ASSERT_TRUE(test::writeBytes(paths.database + QStringLiteral("-wal"), "an old log"));
    // One image is only in the backup and the other only in the shop. After the restore sig-a must
    // be back and sig-b must have moved to the kept folder.
    QFile::remove(paths.files + QStringLiteral("/sig-a.png"));
    ASSERT_TRUE(test::writeBytes(paths.files + QStringLiteral("/sig-b.png"), "signed since the backup"));

    // The kept file is named after this moment: December 16, 2026 at 8:00:00 gives
    // "2026-12-16-080000" in the names expected below.
    const ScopedFixedClock clock(test::localTime(2026, 12, 16, 8, 0));
    const auto window = startTallimor();
    auto* error = qobject_cast<StartupError*>(window.get());
    ASSERT_TRUE(error);
    // isVisible() is false for a child of a hidden window, so without this the check on the second
    // button would prove nothing and the wait for it would never end well.
    window->show();
    const QString message = labelText(error, "startupErrorMessage");
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(paths.database))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("It is not a database Tallimor can read"))) << message.toStdString();

    UrlCatcher catcher;
    // The handler is set for the whole process. It keeps the click from opening a real file
    // manager, and is removed at once because the catcher is a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("startupOpenBackups")), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(paths.backups)});

    auto* restore = error->findChild<QPushButton*>(QStringLiteral("startupRestore"));
    auto* startAgain = error->findChild<QPushButton*>(QStringLiteral("startupStartAgain"));
    ASSERT_TRUE(restore && startAgain);
    EXPECT_EQ(restore->text(), QStringLiteral("Restore the newest backup"));
    EXPECT_FALSE(startAgain->isVisible());
    QTest::mouseClick(restore, Qt::LeftButton);
    // The restore may still be running when the click returns. The second button appearing marks
    // its success; on failure the status text is printed.
    ASSERT_TRUE(test::spinUntil([&] { return startAgain->isVisible(); })) << labelText(error, "startupRestoreStatus").toStdString();

    const QString kept = shop + QStringLiteral("/tallimor-damaged-2026-12-16-080000.db");
    const QString keptFiles = shop + QStringLiteral("/tallimor-damaged-2026-12-16-080000.files");
    EXPECT_EQ(labelText(error, "startupRestoreStatus"),
              QStringLiteral("The backup of Dec 15, 2026 at 9:30 AM has been restored. The damaged file was kept as %1. "
                             "The signature images it had were kept in %2.")
                  .arg(QDir::toNativeSeparators(kept), QDir::toNativeSeparators(keptFiles)));
    EXPECT_EQ(test::readBytes(kept), damaged);
    // What the owner signed since the backup is kept with the damaged file, not deleted.
    EXPECT_EQ(test::readBytes(keptFiles + QStringLiteral("/sig-b.png")), QByteArray("signed since the backup"));
    EXPECT_FALSE(QFile::exists(paths.files + QStringLiteral("/sig-b.png")));
    // SQLite finds a write-ahead log by its name beside the database, so the old one could be
    // taken for the restored file's log.
    EXPECT_FALSE(QFile::exists(paths.database + QStringLiteral("-wal")));

    // The button only sends a signal; the test then plays the restart itself by calling
    // startTallimor again.
    QSignalSpy startAgainRequests(error, &StartupError::startAgainRequested);
    QTest::mouseClick(startAgain, Qt::LeftButton);
    EXPECT_EQ(startAgainRequests.size(), 1);

    const auto restarted = startTallimor();
    ASSERT_TRUE(qobject_cast<QMainWindow*>(restarted.get()));
    // Two customers were seeded before the backup, so a count of 2 shows that its data was opened.
    EXPECT_EQ(test::answerFromDatabase(*AppDatabase::open(),
                                       [](AppDatabase& db) { return test::countRows(db, QStringLiteral("customers")); }),
              2);
    EXPECT_EQ(test::readBytes(paths.files + QStringLiteral("/sig-a.png")), QByteArray("signature"));
}

// A start-up restore killed between its two renames left the damaged file set aside and no
// shop file: the next start finishes it and opens the backup's data, never a new empty shop.
TEST_F(Startup, ARestoreCutShortIsFinishedBeforeTheShopIsOpened)
{
    const QString shop = documents + QStringLiteral("/Tallimor");
    const ShopPaths paths{shop + QStringLiteral("/tallimor.db"), shop + QStringLiteral("/files"), shop + QStringLiteral("/backups")};
    QDir().mkpath(paths.files);
    // Declared outside the scope because the backup's path is needed after the database has been
    // let go.
    BackupEntry backup;
    {
        auto database = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        test::seedCustomer(*database);
        backup = makeBackup(paths, test::localTime(2026, 12, 15, 9, 30));
    }
    ASSERT_TRUE(test::writeBytes(paths.database, QByteArray("this is no database\n").repeated(500)));
    // These three steps stop where the kill would: the copy is staged, the journal written and the
    // damaged file set aside under the journal's name, but the copy is not yet in place.
    prepareRestoreCopy(backup.databasePath, stagedDatabasePath(paths));
    writeRestoreJournal(paths, {RestoreJournal::Kind::AtStartup, QStringLiteral("tallimor-damaged-2026-12-16-080000"), {}});
    setShopFileAside(paths, QStringLiteral("tallimor-damaged-2026-12-16-080000"));
    // Guards the set-up: with a shop file still there, the start below would not be tested on a
    // half-done restore.
    ASSERT_FALSE(QFile::exists(paths.database));

    const auto window = startTallimor();
    ASSERT_TRUE(qobject_cast<QMainWindow*>(window.get())) << labelText(window.get(), "startupErrorMessage").toStdString();
    EXPECT_EQ(test::answerFromDatabase(*AppDatabase::open(),
                                       [](AppDatabase& db) { return test::countRows(db, QStringLiteral("customers")); }),
              1);
    EXPECT_TRUE(QFile::exists(shop + QStringLiteral("/tallimor-damaged-2026-12-16-080000.db")));
    // The staged copy must be used up by the finished restore, not left beside the shop.
    EXPECT_FALSE(QFile::exists(stagedDatabasePath(paths)));
}

// Where a restore was under way and its file is gone, no new shop is made in its place.
TEST_F(Startup, WhereARestoreWasUnderWayNoEmptyShopIsOpened)
{
    const QString shop = documents + QStringLiteral("/Tallimor");
    const ShopPaths paths{shop + QStringLiteral("/tallimor.db"), shop + QStringLiteral("/files"), shop + QStringLiteral("/backups")};
    // Only the folder and the journal exist, with neither a shop file nor a staged copy, so the
    // start has nothing to finish the restore with.
    QDir().mkpath(shop);
    writeRestoreJournal(paths, {RestoreJournal::Kind::AtStartup, QStringLiteral("tallimor-damaged-2026-12-16-080000"), {}});

    const auto window = startTallimor();
    auto* error = qobject_cast<StartupError*>(window.get());
    ASSERT_TRUE(error);
    EXPECT_TRUE(labelText(error, "startupErrorMessage").contains(QStringLiteral("no empty shop was opened")))
        << labelText(error, "startupErrorMessage").toStdString();
    // SQLite by default creates a missing file when opening it, so this also shows that no such
    // open was tried on the way to the error.
    EXPECT_FALSE(QFile::exists(paths.database));
    // The window is not shown here, so isVisible() would be false whatever the button's state;
    // isVisibleTo() asks whether it would appear with its window.
    EXPECT_TRUE(error->findChild<QPushButton*>(QStringLiteral("startupRestore"))->isVisibleTo(error));
}

#include "startup_test.moc"

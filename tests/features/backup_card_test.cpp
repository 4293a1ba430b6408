// The account screen's backups card: backing up on demand, restoring a chosen file after
// asking, refusing a file that is no backup, and the progress of a slow job.
#include "backups/backup_folder.h"
#include "features/account/account_screen.h"
#include "features/account/backup_card.h"
#include "backups/backup_service.h"
#include "screen_fixture.h"
#include "support/database_thread_hold.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"
#include "widgets/app_dialog.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace tallimor::test {
namespace {

// Notes how long the service's job had run when the watched widget was shown.
class ShownAfter : public QObject {
public:
    // The service is kept by reference, not copied, so it has to outlive this watcher.
    explicit ShownAfter(const BackupService& service) : m_service(service) {}
    // Empty until the watched widget is first shown, which lets a test tell "not shown" from
    // "shown at 0 ms".
    std::optional<qint64> busyForMs;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The first show is the one measured: once a time is noted, a later show leaves it alone.
        if (event->type() == QEvent::Show && !busyForMs)
            busyForMs = m_service.busyForMs();
        // False passes the event on, so the watched widget behaves as it would without the filter.
        return false;
    }

private:
    const BackupService& m_service;
};

// Opens the account screen on a database with one customer and drives its backups card. The file
// chooser is replaced by one that answers at once, so no system dialog comes up during a restore.
class BackupCardTest : public ScreenTest {
protected:
    void SetUp() override
    {
        // Taken before the base set-up and before the screen opens, so each test starts with a
        // documents folder of its own and no backups in it.
        documents = TempHome::freshDocumentsFolder();
        ScreenTest::SetUp();
        // This one customer is the 1 that the tests expect from customers() when the data is
        // unchanged or restored.
        onDatabase([](AppDatabase& db) { seedCustomer(db); });
        ASSERT_TRUE(open<AccountScreen>(QStringLiteral("/settings")));
        // The page is built once the session is in.
        ASSERT_TRUE(spinUntil([&] {
            // Looked up again on every turn of the wait, because the current page may not hold the
            // card yet.
            card = router->currentPage()->findChild<BackupCard*>(QStringLiteral("backupCard"));
            return card != nullptr;
        }));
    }

    QPushButton* button(const char* name) const { return card->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString backupsFolder() const { return documents + QStringLiteral("/Tallimor/backups"); }
    qint64 customers()
    {
        return onDatabase([](AppDatabase& db) { return countRows(db, QStringLiteral("customers")); });
    }

    // Picks `path` in the file chooser.
    void pick(const QString& path)
    {
        // The path is captured by value, as the chooser is called later, from the click. It also
        // checks that the chooser is pointed at the backups folder.
        card->setFileChooser([this, path](QWidget*, const QString& folder, std::function<void(const QString&)> answer) {
            EXPECT_EQ(folder, backupsFolder());
            answer(path);
        });
        QTest::mouseClick(button("restoreBackup"), Qt::LeftButton);
    }

    // Gives the dialog still waiting for an answer, or nullptr. A finished dialog can remain a
    // child of the window for a while, so it is skipped and not taken for an open one.
    AppDialog* openDialog() const
    {
        AppDialog* open = nullptr;
        for (AppDialog* d : window->findChildren<AppDialog*>())
            open = d->isFinished() ? open : d;
        return open;
    }

    // Restores `path` through the file chooser and the confirming dialog.
    void restoreFrom(const QString& path)
    {
        pick(path);
        AppDialog* dialog = nullptr;
        // The question does not have to be up when the click returns. The wait fills in the dialog
        // as it finds it.
        ASSERT_TRUE(spinUntil([&] { return (dialog = openDialog()) != nullptr; }));
        EXPECT_EQ(dialog->title(), QStringLiteral("Restore this backup?"));
        // Returns straight after the click, with the restore still to run: the caller waits for
        // its outcome.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")), Qt::LeftButton);
    }

    QString documents;
    // Set in SetUp from the open page, which owns it.
    BackupCard* card = nullptr;
};

TEST_F(BackupCardTest, BackUpNowThenRestoreBringsTheDataBackAndReloadsEveryScreen)
{
    EXPECT_EQ(button("backUpNow")->text(), QStringLiteral("Back up now"));
    EXPECT_EQ(button("restoreBackup")->text(), QStringLiteral("Restore…"));
    QTest::mouseClick(button("backUpNow"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Backup saved."); })) << snackText().toStdString();
    const QList<BackupEntry> backups = listBackups(backupsFolder());
    ASSERT_EQ(backups.size(), 1);

    // Now there are two customers, and the backup holds one. Only a restore that really replaces
    // the data brings the count back to 1.
    onDatabase([](AppDatabase& db) { seedCustomer(db, QStringLiteral("After the backup")); });
    // Read after the seeding and just before the restore, so a higher value afterwards comes from
    // the restore.
    const int tick = container->refreshTick().value();
    restoreFrom(backups.first().databasePath);
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Backup restored."); })) << snackText().toStdString();
    EXPECT_EQ(customers(), 1);
    EXPECT_GT(container->refreshTick().value(), tick);
    // The data before the restore was backed up, and the restored data is the newest backup.
    EXPECT_EQ(listBackups(backupsFolder()).size(), 3);
}

TEST_F(BackupCardTest, AfterBackingUpByKeyboardTheFocusIsStillOnBackUpNow)
{
    QPushButton* backUp = button("backUpNow");
    backUp->setFocus(Qt::TabFocusReason);
    // Space presses the focused button, so the whole job is started without the mouse.
    QTest::keyClick(backUp, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Backup saved."); })) << snackText().toStdString();
    // The button is disabled while the job runs, and a disabled widget cannot keep the focus. The
    // focus is therefore judged once the button is enabled again.
    ASSERT_TRUE(spinUntil([&] { return backUp->isEnabled(); }));
    // Not on "Sign out", where the next Space would ask to sign out.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), backUp) << QApplication::focusWidget()->objectName().toStdString();
}

TEST_F(BackupCardTest, AFileThatIsNoBackupIsRefusedInPlainWords)
{
    const QString picked = documents + QStringLiteral("/customers.csv");
    QFile csv(picked);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(QByteArray("Name,Phone\nAda,555\n").repeated(20));
    csv.close();
    // Refused before the owner is asked to confirm anything.
    pick(picked);
    // Waits for any message and compares it afterwards, so a wrong sentence shows up in the
    // failure and not as a timeout.
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("This file is not a Tallimor backup. Nothing was changed."));
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(customers(), 1);
    // A real restore backs up the current data first. An empty folder shows that the refusal came
    // before that step.
    EXPECT_TRUE(listBackups(backupsFolder()).isEmpty());
    EXPECT_TRUE(button("restoreBackup")->isEnabled());
}

TEST_F(BackupCardTest, ASlowJobShowsItsProgressOnceItHasRunAThirdOfASecond)
{
    // A real backup is made first, to give the slow restore below a file to work on.
    QTest::mouseClick(button("backUpNow"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Backup saved."); }));
    const QString backup = listBackups(backupsFolder()).first().databasePath;

    auto* bar = card->findChild<QProgressBar*>(QStringLiteral("backupProgress"));
    BackupService& service = *providers().backupServiceProvider.get();
    // Set at the first signal that says Restoring. Comparing with optional(false) later also fails
    // if that signal did not come at all.
    std::optional<bool> shownAtStart;
    QObject::connect(&service, &BackupService::activityChanged, card, [&] {
        if (service.activity() == BackupService::Activity::Restoring && !shownAtStart)
            shownAtStart = bar->isVisible();
    });
    ShownAfter shown(service);
    // Installed after the first backup has ended, so the time noted belongs to the restore.
    bar->installEventFilter(&shown);
    // The restore's last step waits for the database thread: held, the job stays under way.
    DatabaseThreadHold hold(database());
    restoreFrom(backup);
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(shownAtStart, std::optional<bool>(false));
    // The running time comes from the service at the moment of the show. Timing it here would add
    // the delays of the waiting loop.
    ASSERT_TRUE(shown.busyForMs.has_value());
    EXPECT_GE(*shown.busyForMs, BackupCard::kProgressDelayMs);
    EXPECT_FALSE(button("backUpNow")->isEnabled());
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("backupActivity"))->text(), QStringLiteral("Restoring the backup…"));
    // The bar gets this far while the database thread is still held, so it is the release below
    // that lets the restore end.
    EXPECT_TRUE(spinUntil([&] { return bar->value() >= 500; })) << "the backup of the current data is done";
    // Released by hand, before the end of the scope: the wait on the next line could not succeed
    // while the thread is held.
    hold.release();
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Backup restored."); }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(button("backUpNow")->isEnabled());
}

TEST_F(BackupCardTest, AFailedBackupIsSaidOnTheCardUntilOneSucceeds)
{
    auto* problem = card->findChild<QLabel*>(QStringLiteral("backupProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_FALSE(problem->isVisible());
    // Makes the parent folder alone and leaves the name "backups" free for the file that blocks
    // it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backupsFolder()).absolutePath()));
    {
        // The inner scope closes the file, which stays behind empty under the folder's name.
        QFile blocker(backupsFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    }
    clickInWindow(button("backUpNow"));
    ASSERT_TRUE(spinUntil([&] { return problem->isVisible(); }));
    EXPECT_TRUE(problem->text().contains(QStringLiteral("cannot be written to, so no backup was made"))) << problem->text().toStdString();
    EXPECT_EQ(snackText(), problem->text());
    // With the file gone the folder can be made, so the same button now succeeds and the card's
    // message has to go.
    ASSERT_TRUE(QFile::remove(backupsFolder()));
    clickInWindow(button("backUpNow"));
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Backup saved."); })) << snackText().toStdString();
    EXPECT_TRUE(spinUntil([&] { return !problem->isVisible(); }));
    // One entry for two presses: the failed attempt left nothing that is listed as a backup.
    EXPECT_EQ(listBackups(backupsFolder()).size(), 1);
}

} // namespace
} // namespace tallimor::test

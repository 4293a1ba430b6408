// The whole program from its root object: the session decides the first screen, signing
// in through the login screen reaches the dashboard, coming back to the foreground
// refreshes the account, and the update prompt appears once.
#include "navigation/router.h"
#include "app/tallimor_app.h"
#include "auth/session_fixtures.h"
#include "auth/supabase_client.h"
#include "core/clock.h"
#include "core/update_check.h"
#include "data/app_database.h"
#include "backups/backup_folder.h"
#include "backups/backup_service.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "support/account_service_process.h"
#include "support/future_wait.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

using test::AccountServiceProcess;
using test::spinUntil;


// The default update check: a future that is already finished and holds no update, so tests that
// are not about updates neither wait nor ask anyone.
QFuture<std::optional<AppUpdate>> noUpdate()
{
    return QtFuture::makeReadyFuture(std::optional<AppUpdate>());
}

// Each test gets a running local account service and a database file of its own, then starts the
// program on them as often as it needs.
class TallimorAppTest : public test::ClientFixture {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, so it must cope with
        // a program that was never started.
        if (const auto missing = AccountServiceProcess::missingReason())
            FAIL() << missing->toStdString();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        // Opened once per test and handed to each start, so a second startProgram() finds the data
        // the first one left.
        m_database = AppDatabase::openAt(m_dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Threaded);
    }
    void TearDown() override
    {
        // The program goes before the client it works with.
        m_app.reset();
        delete SupabaseClient::instance();
    }

    // One start of the program: a fresh client reading the session file of earlier runs.
    void startProgram(TallimorApp::UpdateCheck updateCheck = noUpdate)
    {
        // The old program and client must both be gone before a new client is set up, in the same
        // order as in TearDown.
        m_app.reset();
        delete SupabaseClient::instance();
        SupabaseClient::initialize(clientOptions(m_service.baseUrl()));
        m_locations.clear();
        m_app = std::make_unique<TallimorApp>(m_database, std::move(updateCheck));
        // The connection can only be made once the constructor has finished, so the page chosen
        // there is missed. It is added by hand below, which makes entry 0 the first screen of this
        // start.
        QObject::connect(&m_app->router(), &Router::currentPageChanged, m_app.get(),
                         [this](const QString& location) { m_locations << location; });
        m_locations << m_app->router().currentLocation();
        m_app->show();
    }
    bool settlesAt(const QString& location)
    {
        return spinUntil([&] { return m_app->router().currentLocation() == location; });
    }
    // The ASSERT macros need a function returning void, and a failure leaves only this helper, not
    // the test that called it.
    void signInThroughTheLoginScreen()
    {
        ASSERT_TRUE(settlesAt(QStringLiteral("/login")));
        auto* email = m_app->findChild<QLineEdit*>(QStringLiteral("loginEmailField"));
        auto* password = m_app->findChild<QLineEdit*>(QStringLiteral("loginPasswordField"));
        auto* submit = m_app->findChild<QAbstractButton*>(QStringLiteral("loginSubmitButton"));
        ASSERT_TRUE(email && password && submit);
        email->setText(AccountServiceProcess::kOwner.email);
        password->setText(AccountServiceProcess::kOwner.password);
        QTest::mouseClick(submit, Qt::LeftButton);
        ASSERT_TRUE(settlesAt(QStringLiteral("/dashboard")));
    }
    // Reads the name from the local database, not from the service. The wait turns the event loop,
    // so the program keeps working meanwhile; result() would block if the wait ran out first.
    QString businessName()
    {
        auto future = m_database->run([](AppDatabase& db) {
            return db.rawQuery(QStringLiteral("SELECT business_name FROM business_profile WHERE id = 1"))
                .value(0).value(QStringLiteral("business_name")).toString();
        });
        spinUntil([&] { return future.isFinished(); });
        return future.result();
    }

    AccountServiceProcess m_service;
    std::shared_ptr<AppDatabase> m_database;
    std::unique_ptr<TallimorApp> m_app;
    // The router's signal writes to this list, so the program must not outlive it; TearDown resets
    // the program while the list still exists.
    QStringList m_locations;
};

TEST_F(TallimorAppTest, SignInThenRestoreOnTheNextStart)
{
    startProgram();
    EXPECT_EQ(m_locations.value(0), QStringLiteral("/splash"));
    signInThroughTheLoginScreen();
    // The name was never typed in: it came from the account at sign-in and was written to the
    // local table.
    EXPECT_EQ(businessName(), QStringLiteral("Olive's Rentals"));

    // The next start restores the session: splash, then straight to the dashboard.
    startProgram();
    EXPECT_EQ(m_locations.value(0), QStringLiteral("/splash"));
    ASSERT_TRUE(settlesAt(QStringLiteral("/dashboard")));
    // startProgram() empties the list, so the login page of the first start does not count here.
    EXPECT_FALSE(m_locations.contains(QStringLiteral("/login")));
}

TEST_F(TallimorAppTest, ComingBackToTheForegroundRefreshesTheAccountWithoutTheSplash)
{
    startProgram();
    signInThroughTheLoginScreen();
    // Changed directly at the service, so the program can learn of it only by asking again.
    test::onServiceDatabase(m_service, QStringLiteral("UPDATE accounts SET business_name = 'Olive & Sons'"));
    const int tickBefore = m_app->container().refreshTick().value();
    // Drops the splash recorded at the start, so that one found later could only come from the
    // refresh.
    m_locations.clear();

    m_app->handleApplicationStateChanged(Qt::ApplicationInactive);
    m_app->handleApplicationStateChanged(Qt::ApplicationActive);
    // Waits for any rise, not for exactly one step, so that two refreshes show up as a wrong
    // number in the next check.
    ASSERT_TRUE(spinUntil([&] { return m_app->container().refreshTick().value() > tickBefore; }));
    EXPECT_EQ(m_app->container().refreshTick().value(), tickBefore + 1);
    EXPECT_TRUE(spinUntil([&] { return businessName() == QStringLiteral("Olive & Sons"); }));
    EXPECT_EQ(m_app->router().currentLocation(), QStringLiteral("/dashboard"));
    EXPECT_FALSE(m_locations.contains(QStringLiteral("/splash")));
}

// Nobody signs in during this test; it stays on the login page while the clock moves over three
// days.
TEST_F(TallimorAppTest, TheDailyBackupIsMadeAtStartAndOnComingBackOnANewDaySignedInOrNot)
{
    // The backups go under the documents folder, apart from the database file, which is in the
    // fixture's own folder. The fresh folder must be set before the program starts.
    const QString backups = test::TempHome::freshDocumentsFolder() + QStringLiteral("/Tallimor/backups");
    const auto comeBack = [this] {
        m_app->handleApplicationStateChanged(Qt::ApplicationInactive);
        m_app->handleApplicationStateChanged(Qt::ApplicationActive);
    };
    {
        const ScopedFixedClock clock(test::localTime(2026, 12, 16, 9, 0));
        startProgram();
        ASSERT_TRUE(settlesAt(QStringLiteral("/login")));
        ASSERT_TRUE(spinUntil([&] { return listBackups(backups).size() == 1; }));
        comeBack();
        // Jobs run one after another: once this one has answered, any backup asked for
        // on coming back has been made or skipped.
        auto marker = m_app->container().providers().backupServiceProvider.get()->backUpIfDue();
        ASSERT_TRUE(test::waitForFuture(marker));
        // No value means that no backup was due: the one made at the start already covers December
        // 16.
        EXPECT_FALSE(marker.result().has_value());
        EXPECT_EQ(listBackups(backups).size(), 1);
    }
    {
        // From 9:00 on the 16th to 8:00 on the 17th is only 23 hours, so it is the new date that
        // makes a backup due, not a full day gone by.
        const ScopedFixedClock clock(test::localTime(2026, 12, 17, 8, 0));
        comeBack();
        ASSERT_TRUE(spinUntil([&] { return listBackups(backups).size() == 2; }));
    }
    {
        // A backups folder that cannot be written is said; the program goes on.
        ASSERT_TRUE(QDir(backups).removeRecursively());
        // A plain file under the folder's name keeps the folder from being made again. Opening
        // creates it, and it stays after the close.
        QFile blocker(backups);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A further new day, so that coming back has a backup to try.
        const ScopedFixedClock clock(test::localTime(2026, 12, 18, 8, 0));
        comeBack();
        ASSERT_TRUE(spinUntil([&] { return SnackBarHost::of(m_app.get())->currentText().contains(QStringLiteral("cannot be written to")); }));
        EXPECT_EQ(m_app->router().currentLocation(), QStringLiteral("/login"));
    }
}

TEST_F(TallimorAppTest, ComingBackWhileSignedOutDoesNothing)
{
    startProgram();
    ASSERT_TRUE(settlesAt(QStringLiteral("/login")));
    m_service.stop(); // any request would fail and move the session to the offline screen
    // Set up only after the login page is reached, so the changes of the start itself are not
    // counted.
    QSignalSpy sessionChanges(m_app->container().providers().authControllerProvider.get().get(), &Watchable::changed);
    m_app->handleApplicationStateChanged(Qt::ApplicationInactive);
    m_app->handleApplicationStateChanged(Qt::ApplicationActive);
    // A refresh would have sent its request by now; its reply is a child of the client's
    // network manager until it is handled.
    auto* network = SupabaseClient::instance()->findChild<QNetworkAccessManager*>();
    // Without this, a manager that was not found could be mistaken for one with no requests.
    ASSERT_TRUE(network);
    EXPECT_TRUE(network->findChildren<QNetworkReply*>().isEmpty()) << "a request was sent";
    // Gives anything queued by coming back a chance to run before the state is checked for
    // changes.
    ASSERT_TRUE(test::runQueuedEvents());
    EXPECT_EQ(sessionChanges.count(), 0);
    EXPECT_EQ(m_app->router().currentLocation(), QStringLiteral("/login"));
    EXPECT_EQ(m_app->container().refreshTick().value(), 0);
}

TEST_F(TallimorAppTest, TheUpdatePromptAppearsOnceAfterTheFirstFrame)
{
    int checks = 0;
    // The check counts its calls and answers at once with an update, so the prompt depends on no
    // network.
    startProgram([&checks] {
        ++checks;
        return QtFuture::makeReadyFuture(std::optional<AppUpdate>(AppUpdate{QStringLiteral("9.0.0"),
                                                                            QStringLiteral("https://example.com/get"), std::nullopt}));
    });
    QWidget* dialog = nullptr;
    // The dialog may not exist yet, so it is looked up again on each try, and must be visible as
    // well as found.
    ASSERT_TRUE(spinUntil([&] { return (dialog = m_app->findChild<QWidget*>(QStringLiteral("updateDialog"))) && dialog->isVisible(); }));
    auto* later = m_app->findChild<QAbstractButton*>(QStringLiteral("updateDialogLater"));
    ASSERT_TRUE(later);
    QTest::mouseClick(later, Qt::LeftButton);
    // Closing may hide the dialog or delete it, and either will do. It is looked up afresh because
    // the earlier pointer may no longer be valid.
    EXPECT_TRUE(spinUntil([&] {
        auto* d = m_app->findChild<QWidget*>(QStringLiteral("updateDialog"));
        return !d || !d->isVisible();
    }));
    // Showing the window again and coming back to the foreground are both moments at which a
    // second check could wrongly start.
    m_app->hide();
    m_app->show();
    m_app->handleApplicationStateChanged(Qt::ApplicationInactive);
    m_app->handleApplicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(test::runQueuedEvents()); // a second check would be queued by now
    EXPECT_EQ(checks, 1);
}

TEST_F(TallimorAppTest, NoUpdateMeansNoPrompt)
{
    bool checked = false;
    startProgram([&checked] {
        checked = true;
        return noUpdate();
    });
    ASSERT_TRUE(settlesAt(QStringLiteral("/login")));
    // That no dialog is there means something only after the check has been asked and its answer
    // handled, hence the two waits before looking.
    ASSERT_TRUE(spinUntil([&] { return checked; }));
    ASSERT_TRUE(test::runQueuedEvents()); // the answer has been handled
    auto* dialog = m_app->findChild<QWidget*>(QStringLiteral("updateDialog"));
    // A dialog that exists but stays hidden is accepted too.
    EXPECT_TRUE(!dialog || !dialog->isVisible());
}

} // namespace
} // namespace tallimor

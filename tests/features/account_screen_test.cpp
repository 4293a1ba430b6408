// The account screen in the whole program, against the real local account service: what it
// shows of the account, where its links and its entry lead, refreshing, and signing out
// to the login screen with nothing of the session left behind.
#include "app/tallimor_app.h"
#include "auth/auth_controller.h"
#include "auth/session_fixtures.h"
#include "auth/supabase_client.h"
#include "config.h"
#include "core/run_marker.h"
#include "core/update_check.h"
#include "core/vendor_site.h"
#include "data/app_database.h"
#include "features/account/account_info_card.h"
#include "features/account/account_screen.h"
#include "features/agreements/agreement_templates_screen.h"
#include "features/kit/async_view.h"
#include "navigation/router.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "support/account_service_process.h"
#include "support/future_wait.h"
#include "widgets/app_bar.h"
#include "widgets/app_dialog.h"
#include "widgets/avatar.h"
#include "widgets/empty_state.h"
#include "widgets/history_row.h"
#include "widgets/pull_to_refresh.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

using test::AccountServiceProcess;
using test::spinUntil;

// Receives the URLs the program asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept as strings in the order they were opened, so one list comparison checks both how many
    // links opened and where each one led.
    QStringList urls;
public Q_SLOTS:
    // QDesktopServices finds this method by its name through the meta-object, so it has to stay a
    // slot taking one QUrl. Renaming it means changing the "open" passed to setUrlHandler as well.
    void open(const QUrl& url) { urls.append(url.toString()); }
};

using InfoRows = QList<std::pair<QString, QString>>;

// Each test gets its own service process, database file and whole program, and starts signed out
// on the login page. The helpers read what the widgets show, while cachedAccount looks past them
// into the database.
class AccountScreenTest : public test::ClientFixture {
protected:
    // The order matters: the service must be running before its base URL can go into the client's
    // options, and the client is set up before the program is built. A fatal failure here skips
    // the test's body, but TearDown still runs, so m_app may then be null, which reset accepts.
    void SetUp() override
    {
        if (const auto missing = AccountServiceProcess::missingReason())
            FAIL() << missing->toStdString();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        m_database = AppDatabase::openAt(m_dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Threaded);
        SupabaseClient::initialize(clientOptions(m_service.baseUrl()));
        // The update check is answered at once with an empty optional, so no test waits for one or
        // is told of a newer program.
        m_app = std::make_unique<TallimorApp>(m_database, [] { return QtFuture::makeReadyFuture(std::optional<AppUpdate>()); });
        m_app->show();
        // Waiting here means that a test's own navigation never races the program's first one.
        ASSERT_TRUE(settlesAt(QStringLiteral("/login")));
    }

    void TearDown() override
    {
        // The program goes before the client, so that nothing in it is left running on a client
        // already deleted. The client goes too, because the next test initializes one with its own
        // service's address.
        m_app.reset();
        delete SupabaseClient::instance();
    }

    bool settlesAt(const QString& location)
    {
        return spinUntil([&] { return m_app->router().currentLocation() == location; });
    }

    // Taken from the running program's own container, so a test signs in and checks the user on
    // the controller the program holds, not on a second one.
    AuthController& controller() { return *m_app->container().providers().authControllerProvider.get(); }

    // Signs in, then opens the account screen as the rail's settings button does.
    AccountScreen* openAccount(const AccountServiceProcess::Account& account)
    {
        // Signs in through the controller and not through the login form, as the form is not what
        // these tests are about.
        auto signedIn = controller().signIn(account.email, account.password);
        EXPECT_TRUE(test::waitForFuture(signedIn));
        // The move to the dashboard that follows the sign-in must be over first, so that the
        // settings page is pushed on top of the dashboard and not of the login page.
        EXPECT_TRUE(settlesAt(QStringLiteral("/dashboard")));
        EXPECT_TRUE(m_app->router().push(QStringLiteral("/settings")));
        AccountScreen* screen = nullptr;
        // The page is looked up again on every try, since another page may be current until the
        // push has taken effect. The Content face is awaited because the labels are only worth
        // reading once the account has arrived. The result is null when the current page is no
        // AccountScreen, so callers check it.
        EXPECT_TRUE(spinUntil([&] {
            screen = qobject_cast<AccountScreen*>(m_app->router().currentPage());
            return screen && screen->body()->face() == AsyncView::Face::Content;
        }));
        return screen;
    }

    // The label–value rows of an info card, in the order shown.
    static InfoRows rowsOf(QWidget* screen, const char* card)
    {
        InfoRows rows;
        auto* info = screen->findChild<AccountInfoCard*>(QLatin1String(card));
        auto* grid = info ? qobject_cast<QGridLayout*>(info->child()->layout()) : nullptr;
        // A card that is missing, or that is not laid out as a grid, gives an empty list: the
        // comparison in the test then fails and the test does not crash.
        if (!grid)
            return rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Relies on every grid row having a QLabel in column 0 and another in column 1. A row
            // with a spanning or empty cell would need handling of its own here.
            const auto text = [&](int column) { return qobject_cast<QLabel*>(grid->itemAtPosition(row, column)->widget())->text(); };
            rows.append({text(0), text(1)});
        }
        return rows;
    }

    // A missing label gives a null string, which compares equal to an empty one. Use this where
    // some text is expected, not to prove that a label is empty.
    static QString labelText(QWidget* screen, const char* name)
    {
        auto* label = screen->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }

    // Searches the whole tree below the widget, for a push button unless another type is named. It
    // reports a miss with EXPECT, since ASSERT cannot be used in a function that returns a value,
    // so the caller may get null.
    template <typename W = QPushButton>
    static W* find(QWidget* in, const char* name)
    {
        auto* widget = in->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }

    // Tells "no row" (nullopt) from a row whatever its content, which is what the sign-out test
    // needs. The query is handed to the database with run and its future awaited, as the database
    // is opened in threaded mode.
    std::optional<QString> cachedAccount()
    {
        auto future = m_database->run([](AppDatabase& db) {
            return db.rawQuery(QStringLiteral("SELECT user_json FROM auth_session WHERE id = 1"));
        });
        EXPECT_TRUE(test::waitForFuture(future));
        const tallimor::Rows rows = future.result();
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first().value(QStringLiteral("user_json")).toString();
    }

    AppDialog* openDialog()
    {
        AppDialog* found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            // A dialog that has been answered can still be among the window's children for a
            // while. Skipping finished ones lets a test open the same dialog twice and get the
            // second one, not the first.
            for (AppDialog* dialog : m_app->findChildren<AppDialog*>())
                found = dialog->isFinished() ? found : dialog;
            return found != nullptr;
        }));
        return found;
    }

    // Members are destroyed in reverse order, so the program would go before the database and the
    // database before the service, even without the reset in TearDown.
    AccountServiceProcess m_service;
    std::shared_ptr<AppDatabase> m_database;
    std::unique_ptr<TallimorApp> m_app;
};

TEST_F(AccountScreenTest, ShowsTheAccountThenSignsOutToTheLoginScreenLeavingNoSession)
{
    AccountScreen* screen = openAccount(AccountServiceProcess::kOwner);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->findChild<AppBar*>()->title(), QStringLiteral("Account"));
    EXPECT_EQ(find<Avatar>(screen, "avatar")->letter(), QStringLiteral("O"));
    EXPECT_EQ(labelText(screen, "accountName"), QStringLiteral("Olive Owner"));
    EXPECT_EQ(labelText(screen, "accountEmail"), AccountServiceProcess::kOwner.email);
    EXPECT_EQ(rowsOf(screen, "businessCard"), (InfoRows{{QStringLiteral("Name"), QStringLiteral("Olive's Rentals")},
                                                    {QStringLiteral("Address"), QStringLiteral("1 Main Street")},
                                                    {QStringLiteral("Phone"), QStringLiteral("555-0100")},
                                                    {QStringLiteral("Email"), QStringLiteral("shop@tallimor.test")}}));
    EXPECT_EQ(rowsOf(screen, "invoicingCard"), (InfoRows{{QStringLiteral("Tax rate"), QStringLiteral("8.25%")},
                                                     {QStringLiteral("Invoice prefix"), QStringLiteral("OR-")},
                                                     {QStringLiteral("Terms"), QStringLiteral("\u2014")}}));
    EXPECT_EQ(labelText(screen, "appVersion"), QStringLiteral("Tallimor v") + QString::fromUtf8(config::kAppVersion));
    // Both traces of the session must exist now, or their absence after the sign-out would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(sessionPath()));
    ASSERT_TRUE(cachedAccount().has_value());

    // Cancelling keeps everything as it was.
    QTest::mouseClick(find(screen, "signOut"), Qt::LeftButton);
    AppDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Sign out?"));
    EXPECT_EQ(labelText(dialog, "confirmDialogMessage"),
              QStringLiteral("Your data stays on this device. You will need to sign in again to use the app."));
    EXPECT_EQ(find(dialog, "confirmDialogConfirm")->text(), QStringLiteral("Sign out"));
    QTest::mouseClick(find(dialog, "confirmDialogCancel"), Qt::LeftButton);
    // Gives a sign-out or a navigation wrongly started by Cancel the chance to happen before the
    // checks that nothing changed.
    ASSERT_TRUE(test::runQueuedEvents());
    EXPECT_EQ(m_app->router().currentLocation(), QStringLiteral("/settings"));
    EXPECT_TRUE(controller().user());

    QTest::mouseClick(find(screen, "signOut"), Qt::LeftButton);
    // The cancelled dialog is finished, so openDialog returns the one that the second click
    // opened.
    QTest::mouseClick(find(openDialog(), "confirmDialogConfirm"), Qt::LeftButton);
    ASSERT_TRUE(settlesAt(QStringLiteral("/login")));
    // The sign-out's answer, already posted, reaches the page's runner while the program is
    // still there: later it would reload the providers of a program that has gone.
    ASSERT_TRUE(test::runQueuedEvents());
    // The session lives in three places, and each is checked by itself: the controller's user, the
    // session file and the cached row in the database.
    EXPECT_FALSE(controller().user());
    EXPECT_FALSE(QFile::exists(sessionPath())) << "the session file outlived the sign-out";
    EXPECT_FALSE(cachedAccount().has_value()) << "the cached account row outlived the sign-out";
}

// Without a profile row: every business detail is a dash but the e-mail, which falls back
// to the account's, and the invoicing defaults show.
TEST_F(AccountScreenTest, AnAccountWithoutDetailsShowsDashesAndItsOwnEmail)
{
    AccountScreen* screen = openAccount(AccountServiceProcess::kNoProfile);
    ASSERT_TRUE(screen);
    const QString email = AccountServiceProcess::kNoProfile.email;
    // The name shown is the part of the e-mail before the "@". With the "@" at index 5, left(5)
    // keeps characters 0 to 4 and drops the sign itself.
    EXPECT_EQ(labelText(screen, "accountName"), email.left(email.indexOf(QLatin1Char('@'))));
    const QString dash = QStringLiteral("\u2014");
    EXPECT_EQ(rowsOf(screen, "businessCard"), (InfoRows{{QStringLiteral("Name"), dash},
                                                    {QStringLiteral("Address"), dash},
                                                    {QStringLiteral("Phone"), dash},
                                                    {QStringLiteral("Email"), email}}));
    EXPECT_EQ(rowsOf(screen, "invoicingCard"), (InfoRows{{QStringLiteral("Tax rate"), QStringLiteral("0.00%")},
                                                     {QStringLiteral("Invoice prefix"), QStringLiteral("INV-")},
                                                     {QStringLiteral("Terms"), dash}}));
}

// "Manage account" and both "Edit on web" open the account pages of the vendor's site; the
// templates entry opens the templates; pulling down reads the account again.
TEST_F(AccountScreenTest, LinksLeadToTheVendorsAccountPagesAndTheTemplates)
{
    AccountScreen* screen = openAccount(AccountServiceProcess::kOwner);
    ASSERT_TRUE(screen);
    UrlCatcher catcher;
    // The handler is set for the whole process and for https links only. It is removed again
    // before the catcher, a local object, goes out of scope, so that no later link reaches a
    // destroyed object.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(find(screen, "manageAccount"), Qt::LeftButton);
    // Both cards have a button of the same name, so each is looked up inside its own card. With
    // "Manage account" that makes the three URLs expected below.
    for (AccountInfoCard* card : screen->findChildren<AccountInfoCard*>())
        QTest::mouseClick(find(card, "editOnWeb"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    const QString page = vendorPageUrl(QStringLiteral("/account/"));
    EXPECT_TRUE(page.startsWith(QString::fromUtf8(config::kVendorSiteUrl)));
    // Plain joining of a site address ending in a slash with "/account/" would give "//account",
    // so the page's address must not contain that.
    EXPECT_FALSE(page.contains(QStringLiteral("//account")));
    EXPECT_EQ(catcher.urls, QStringList(3, page));

    // The name is changed directly in the service's database, behind the program's back, so only a
    // new read of the account can bring it onto the screen.
    test::onServiceDatabase(m_service, QStringLiteral("UPDATE accounts SET business_name = 'Olive & Sons' WHERE id = ?"),
                            {AccountServiceProcess::kOwner.id});
    screen->pullToRefresh()->trigger();
    ASSERT_TRUE(spinUntil([&] { return !screen->pullToRefresh()->isRefreshing(); }));
    // value(0) gives an empty pair when the card is not there or has no rows, so this can be
    // polled while the content is being rebuilt.
    ASSERT_TRUE(spinUntil([&] { return rowsOf(screen, "businessCard").value(0).second == QStringLiteral("Olive & Sons"); }));

    QTest::mouseClick(find<HistoryRow>(screen, "agreementTemplatesEntry"), Qt::LeftButton);
    ASSERT_TRUE(settlesAt(QStringLiteral("/settings/agreements")));
    EXPECT_TRUE(qobject_cast<AgreementTemplatesScreen*>(m_app->router().currentPage()));
}

// After a run that closed unexpectedly, the first account screen of the run says so and copies
// that run's details; the next one no longer does.
TEST_F(AccountScreenTest, SaysOnceThatTheLastRunClosedUnexpectedly)
{
    const QString details = QStringLiteral("Tallimor 0.1.3 (Qt 6.4.2)\nStarted 2026-12-31T09:00:00Z");
    // Set before the account screen opens, because the note is looked at on the first account
    // screen of the run. The line break in the details must come through the copying unchanged.
    setLastRunNote(details);
    AccountScreen* screen = openAccount(AccountServiceProcess::kOwner);
    ASSERT_TRUE(screen);
    EXPECT_EQ(labelText(screen, "lastRunNoteText"),
              QStringLiteral("Tallimor closed unexpectedly last time. Your data is safe: every change is saved when it is made."));
    QPushButton* copy = find(screen, "copyLastRunDetails");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy details"));
    // Emptied first, so that finding the details there can only come from the button.
    QGuiApplication::clipboard()->clear();
    // The button's centre is translated into the main window's coordinates, and childAt then tells
    // which widget is topmost at that point. Clicking the button directly would work even with
    // something lying over it.
    const QPoint at = copy->mapTo(m_app.get(), copy->rect().center());
    EXPECT_EQ(m_app->childAt(at), copy) << "something covers the button";
    // Sent to the native window and not to the button, so Qt itself picks the widget under the
    // point, as it does for a real click.
    QTest::mouseClick(m_app->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(spinUntil([&] { return QGuiApplication::clipboard()->text() == details; }));

    // A refresh of the same screen keeps the note.
    screen->pullToRefresh()->trigger();
    ASSERT_TRUE(spinUntil([&] { return !screen->pullToRefresh()->isRefreshing(); }));
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("lastRunNote")));

    // A QPointer turns null when its object is destroyed. Waiting for that makes sure the next
    // push builds a new screen and does not meet the old one, which keeps its note.
    const QPointer<AccountScreen> first(screen);
    ASSERT_TRUE(m_app->router().go(QStringLiteral("/dashboard")));
    ASSERT_TRUE(spinUntil([&] { return first.isNull(); }));
    ASSERT_TRUE(m_app->router().push(QStringLiteral("/settings")));
    AccountScreen* again = nullptr;
    // The same wait as in openAccount, which cannot be used here as it would sign in a second
    // time.
    ASSERT_TRUE(spinUntil([&] {
        again = qobject_cast<AccountScreen*>(m_app->router().currentPage());
        return again && again->body()->face() == AsyncView::Face::Content;
    }));
    EXPECT_FALSE(again->findChild<QWidget*>(QStringLiteral("lastRunNote")));
}

// The screen reads the account when it opens: unreachable, the session turns to its
// offline state and the offline screen shows.
TEST_F(AccountScreenTest, OpeningWhileTheServiceIsUnreachableShowsTheOfflineScreen)
{
    // openAccount is not used, as it waits for the account's content, which does not come here.
    // The service must still be up for the sign-in and is stopped only after the dashboard shows.
    auto signedIn = controller().signIn(AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password);
    ASSERT_TRUE(test::waitForFuture(signedIn));
    ASSERT_TRUE(settlesAt(QStringLiteral("/dashboard")));
    m_service.stop();
    // Where the push ends up is decided by the failed read, so only the place finally reached is
    // checked.
    m_app->router().push(QStringLiteral("/settings"));
    EXPECT_TRUE(settlesAt(QStringLiteral("/offline")));
}

TEST(AccountInfo, TaxRatesShowAsPercentagesWithTwoDecimals)
{
    // The rate is in hundredths of a percent: 825 / 100 gives 8.25. The small values guard the
    // padding (5 is "0.05%", not "0.5%"), and -50 guards the minus sign, which a whole part of 0
    // cannot carry by itself.
    const struct {
        qint64 bps;
        const char* shown;
    } cases[] = {{825, "8.25%"}, {0, "0.00%"}, {700, "7.00%"}, {5, "0.05%"}, {10000, "100.00%"}, {-50, "-0.50%"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatTaxRate(c.bps), QString::fromLatin1(c.shown)) << c.bps;
}

} // namespace
} // namespace tallimor

#include "account_screen_test.moc"

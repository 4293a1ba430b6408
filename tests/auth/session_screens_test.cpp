// The login and offline screens on real widgets, over the session controller with an account
// service whose answers the test gives.
#include "auth/auth_connectivity_exception.h"
#include "auth/session_ended_error.h"
#include "auth/auth_controller.h"
#include "auth/auth_errors.h"
#include "auth/client_fixtures.h" // readable QString failures
#include "auth/fake_auth_service.h"
#include "features/session/login_screen.h"
#include "features/session/offline_screen.h"
#include "data/app_database.h"
#include "registry/provider_container.h"
#include "widgets/app_theme.h"
#include "widgets/circular_progress.h"
#include "config.h"
#include "support/future_wait.h"
#include "widgets/widget_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Readable colours in failure messages.
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace tallimor {
namespace {

using test::FakeAuthService;
using test::draws;
using test::topBorder;

// Receives the URLs the program asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in the order of the calls, so a test can compare the whole list and check the order of
    // the clicks as well.
    QStringList urls;
public Q_SLOTS:
    // QDesktopServices calls this by its name, "open", through the meta-object. It must stay an
    // invokable slot taking one QUrl, and the class needs Q_OBJECT and the .moc include at the
    // end; a rename would compile and then catch nothing.
    void open(const QUrl& url) { urls.append(url.toString()); }
};

// Builds everything but the screen: a database in a temporary directory, the provider container,
// the fake service, the controller and a themed window. The start-up restore stays pending until a
// test settles it, so each test chooses the session state its screen is first built on.
class SessionScreenTest : public ::testing::Test {
protected:
    SessionScreenTest()
        : m_database(AppDatabase::openAt(m_dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Inline)),
          m_container(m_database),
          m_service(std::make_shared<FakeAuthService>()),
          m_controller(std::make_unique<AuthController>(m_service, m_database, [this] { refreshAll(m_container); })),
          m_window(test::themedWindow(900, 700))
    {
        // The settle helpers answer restores.at(0), so the restore request must have reached the
        // fake before a test body or SetUp() runs.
        QCoreApplication::processEvents(); // the controller starts restoring
    }

    // Ends the pending start-up restore: std::nullopt leaves the controller signed out, a user
    // signs that user in.
    void settleStart(std::optional<AuthUser> user) { FakeAuthService::answer(*m_service->restores.at(0), std::move(user)); }
    // Ends the start-up restore with a connectivity failure, which the controller keeps as an
    // error state rather than as signed out. Compare SessionEndedError, which ends signed out.
    void settleStartOffline()
    {
        FakeAuthService::fail(*m_service->restores.at(0), std::make_exception_ptr(AuthConnectivityException()));
    }

    // Makes the screen as a child of the window, which then owns it. No layout places it, so it is
    // given the window's size by hand; the event pass lets pending layout and show events run
    // before a test measures or clicks.
    template <typename Screen>
    Screen* show()
    {
        auto* screen = new Screen(*m_controller, m_window.get());
        screen->resize(m_window->size());
        screen->show();
        QCoreApplication::processEvents();
        return screen;
    }

    // The screen as the router places it: made on its own, then put on a page of a stack
    // in the window (which polishes it a second time).
    template <typename Screen>
    Screen* showInPageStack()
    {
        // No parent yet: the first polish has to happen outside the window, so that entering the
        // window afterwards repeats it. Colours set during the first polish must survive the
        // second.
        auto* screen = new Screen(*m_controller);
        screen->ensurePolished();
        for (QWidget* child : screen->template findChildren<QWidget*>())
            child->ensurePolished();
        // The layout belongs to the window, and addWidget() makes the screen a child of the window
        // too, so nothing is deleted here. A widget takes one layout, so call this once per test.
        auto* stack = new QStackedLayout(m_window.get());
        stack->addWidget(screen);
        QCoreApplication::processEvents();
        return screen;
    }

    // Looks a descendant up by object name and type. A missing one is reported with its name, but
    // the function returns a value and so cannot use ASSERT: the caller still gets null. With W =
    // QWidget, a widget of whatever class matches.
    template <typename W>
    static W* find(QWidget* screen, const char* name)
    {
        auto* widget = screen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }

    // Signed out means settled without an error and holding an empty user. data() is tested before
    // it is dereferenced, so a state without a value answers false instead of crashing.
    static bool isSignedOut(const AsyncValue<std::optional<AuthUser>>& state)
    {
        return !state.isLoading() && !state.hasError() && state.data() && !state.data()->has_value();
    }

    // Account "u1", the user that successful answers carry in these tests.
    static AuthUser owner()
    {
        return AuthUser::fromAccount(QStringLiteral("u1"), QStringLiteral("owner@shop.test"), std::nullopt);
    }

    // The declaration order matters. The database path needs the directory first, and the
    // controller needs the service, database and container. Destruction runs backwards: the window
    // with its screens goes first, then the controller, and the directory last, after the database
    // using it.
    QTemporaryDir m_dir;
    std::shared_ptr<AppDatabase> m_database;
    ProviderContainer m_container;
    std::shared_ptr<FakeAuthService> m_service;
    std::unique_ptr<AuthController> m_controller; // outlives the screens in the window
    std::unique_ptr<QWidget> m_window;
};

// The login screen of a signed-out program, with its main widgets looked up once. The screen owns
// these widgets, so the pointers are dead once a test deletes m_screen.
class LoginScreenTest : public SessionScreenTest {
protected:
    void SetUp() override
    {
        // Settled before the screen is made, so the form starts idle with no restore running
        // behind it.
        settleStart(std::nullopt);
        m_screen = show<LoginScreen>();
        m_email = find<QLineEdit>(m_screen, "loginEmailField");
        m_password = find<QLineEdit>(m_screen, "loginPasswordField");
        m_submit = find<QPushButton>(m_screen, "loginSubmitButton");
    }

    // Replaces both texts at once. setText() does not emit textEdited() as typing does, so a test
    // about editing sends key clicks instead.
    void fill(const QString& email, const QString& password)
    {
        m_email->setText(email);
        m_password->setText(password);
    }
    // The message as the user sees it: a missing or hidden label counts as no error, even when the
    // hidden label still holds an old text.
    QString fieldError(const char* name) const
    {
        auto* label = m_screen->findChild<QLabel*>(QString::fromLatin1(name));
        return label && label->isVisible() ? label->text() : QString();
    }
    // Searches anew on each call and gives null while the button has no indicator, so assert it
    // before the first use.
    CircularProgress* progress() const { return m_submit->findChild<CircularProgress*>(); }

    LoginScreen* m_screen = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_submit = nullptr;
};

TEST_F(LoginScreenTest, InvalidFieldsShowTheirMessagesAndCallNothing)
{
    // An empty expected message means that the field must show no error.
    struct Case {
        const char* name;
        QString email;
        QString password;
        QString emailError;
        QString passwordError;
    };
    const Case cases[] = {
        {"both empty", {}, {}, QStringLiteral("Enter your email"), QStringLiteral("Enter your password")},
        {"e-mail only spaces", QStringLiteral("   "), QStringLiteral("secret"), QStringLiteral("Enter your email"), {}},
        {"password empty", QStringLiteral("a@b.test"), {}, {}, QStringLiteral("Enter your password")},
    };
    // All cases run on the same screen, so each also checks that the previous one left nothing
    // behind. After "both empty" the password message is showing; the second case fills in
    // "secret" and expects that message gone, while the e-mail message stays.
    for (const Case& c : cases) {
        fill(c.email, c.password);
        QTest::mouseClick(m_submit, Qt::LeftButton);
        EXPECT_EQ(fieldError("loginEmailError"), c.emailError) << c.name;
        EXPECT_EQ(fieldError("loginPasswordError"), c.passwordError) << c.name;
        // The list is not cleared between cases, so a call made by an earlier case would show up
        // here too.
        EXPECT_TRUE(m_service->signIns.empty()) << c.name;
        EXPECT_TRUE(m_submit->isEnabled()) << c.name;
    }
}

TEST_F(LoginScreenTest, APasswordOfOneSpacePassesAndTheEmailIsSentTrimmed)
{
    fill(QStringLiteral("  owner@shop.test "), QStringLiteral(" "));
    QTest::mouseClick(m_submit, Qt::LeftButton);

    ASSERT_EQ(m_service->signIns.size(), 1u);
    // Two spaces in front and one behind are cut off before the service sees the address.
    EXPECT_EQ(m_service->signIns[0].email, QStringLiteral("owner@shop.test"));
    // The password goes out untouched, since spaces can be part of it. Trimming it would turn this
    // one into an empty password and refuse it.
    EXPECT_EQ(m_service->signIns[0].password, QStringLiteral(" "));
    EXPECT_EQ(fieldError("loginEmailError"), QString());
    EXPECT_EQ(fieldError("loginPasswordError"), QString());
}

TEST_F(LoginScreenTest, AWrongPasswordShowsProgressThenTheMessageAndEnablesTheButtonAgain)
{
    // Listens from before the click, so a change at the start of the attempt, such as a switch to
    // loading, would be counted as well as one at its end.
    QSignalSpy sessionChanges(m_controller.get(), &Watchable::changed);
    fill(QStringLiteral("owner@shop.test"), QStringLiteral("wrong"));
    QTest::mouseClick(m_submit, Qt::LeftButton);

    // The fake holds its answer until the test gives one, so the busy state can be examined
    // without timing. No events are processed after the click: the screen has to be busy as soon
    // as the click returns.
    EXPECT_TRUE(m_screen->isBusy());
    EXPECT_FALSE(m_submit->isEnabled());
    ASSERT_TRUE(progress());
    EXPECT_TRUE(progress()->isVisible());
    EXPECT_TRUE(m_submit->text().isEmpty()) << "the indicator replaces the label";
    // Pressing Enter again meanwhile starts nothing.
    QTest::keyClick(m_password, Qt::Key_Return);
    // Still the one request from the click, although Enter in the password field normally submits.
    EXPECT_EQ(m_service->signIns.size(), 1u);

    // The refusal carries the text the user is to read; the screen shows it unchanged.
    FakeAuthService::fail(*m_service->signIns[0].answer,
                          std::make_exception_ptr(AuthApiError(QStringLiteral("Wrong email or password."), 400, {})));
    QCoreApplication::processEvents();

    EXPECT_EQ(m_screen->errorText(), QStringLiteral("Wrong email or password."));
    auto* error = find<QLabel>(m_screen, "loginError");
    EXPECT_EQ(error->palette().color(QPalette::WindowText), scheme().error);
    EXPECT_FALSE(m_screen->isBusy());
    EXPECT_TRUE(m_submit->isEnabled());
    // The indicator is looked up again and dereferenced, so it must remain a child of the button
    // between attempts, hidden rather than deleted.
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_EQ(m_submit->text(), QStringLiteral("Sign in"));
    EXPECT_EQ(sessionChanges.count(), 0) << "a refused sign-in leaves the session as it was";
    EXPECT_TRUE(isSignedOut(m_controller->state())) << "signed out, neither loading nor offline";

    // The next attempt clears the message while it runs.
    QTest::mouseClick(m_submit, Qt::LeftButton);
    // This second request is left unanswered on purpose: the old message has to go when the
    // attempt starts, not when it ends.
    EXPECT_EQ(m_screen->errorText(), QString());
}

TEST_F(LoginScreenTest, EnterMovesFromEmailToPasswordAndSubmitsFromThePassword)
{
    fill(QStringLiteral("owner@shop.test"), QStringLiteral("pw"));
    m_email->setFocus();
    QTest::keyClick(m_email, Qt::Key_Return);
    EXPECT_TRUE(m_password->hasFocus());
    // Both fields are valid at this point, so an Enter in the e-mail field that submitted the form
    // would leave a request here.
    EXPECT_TRUE(m_service->signIns.empty());

    QTest::keyClick(m_password, Qt::Key_Return);
    ASSERT_EQ(m_service->signIns.size(), 1u);

    FakeAuthService::answer(*m_service->signIns[0].answer, owner());
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_controller->user());
    EXPECT_EQ(m_controller->user()->id, QStringLiteral("u1"));
    EXPECT_FALSE(m_screen->isBusy());
}

TEST_F(LoginScreenTest, TheEyeShowsAndHidesThePassword)
{
    // The eye is a QAction, so the test triggers it directly rather than clicking a widget.
    auto* toggle = m_screen->findChild<QAction*>(QStringLiteral("loginPasswordToggle"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(m_password->echoMode(), QLineEdit::Password);
    toggle->trigger();
    EXPECT_EQ(m_password->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(m_screen->isPasswordHidden());
    toggle->trigger();
    EXPECT_EQ(m_password->echoMode(), QLineEdit::Password);
}

TEST_F(LoginScreenTest, AccountLinksOpenTheVendorSite)
{
    UrlCatcher catcher;
    // The handler covers the https scheme, so the catcher receives the links only while the vendor
    // site's address uses https. Without it the clicks would go to the system's browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(find<QPushButton>(m_screen, "loginCreateAccountButton"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(m_screen, "loginForgotPasswordButton"), Qt::LeftButton);
    // URL handlers are shared by the whole process; removing this one keeps later tests from using
    // the local catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    const QString site = QString::fromUtf8(config::kVendorSiteUrl);
    EXPECT_EQ(catcher.urls, (QStringList{site + QStringLiteral("/signup/"), site + QStringLiteral("/forgot-password/")}));
}

TEST_F(LoginScreenTest, AnAnswerAfterTheScreenIsGoneIsHarmless)
{
    fill(QStringLiteral("owner@shop.test"), QStringLiteral("pw"));
    QTest::mouseClick(m_submit, Qt::LeftButton);
    // Deleting a child also takes it out of its parent, so the window will not delete the screen
    // again. From here on m_email, m_password and m_submit must not be used.
    delete m_screen;
    QSignalSpy sessionChanges(m_controller.get(), &Watchable::changed);

    FakeAuthService::fail(*m_service->signIns[0].answer,
                          std::make_exception_ptr(AuthApiError(QStringLiteral("Wrong email or password."), 400, {})));
    // Asserted because the zero count below proves something only after the late answer has been
    // delivered.
    ASSERT_TRUE(test::runQueuedEvents()); // the answer reached the controller and the screen's guard
    EXPECT_EQ(sessionChanges.count(), 0);
    EXPECT_TRUE(isSignedOut(m_controller->state()));
}

TEST_F(LoginScreenTest, EditingAFieldClearsItsErrorAndRedBorderOnly)
{
    // The form is untouched, so both fields are empty and both are refused.
    QTest::mouseClick(m_submit, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(fieldError("loginEmailError"), QStringLiteral("Enter your email"));
    ASSERT_EQ(topBorder(m_email), scheme().error);
    ASSERT_EQ(topBorder(m_password), scheme().error);

    // A single typed letter has to clear the message at once, without another submit. Only the
    // edited field may change; the password field keeps its message and border.
    QTest::keyClicks(m_email, QStringLiteral("o"));
    QCoreApplication::processEvents();

    EXPECT_EQ(fieldError("loginEmailError"), QString());
    EXPECT_NE(topBorder(m_email), scheme().error) << "the red border stayed after the fix";
    EXPECT_EQ(fieldError("loginPasswordError"), QStringLiteral("Enter your password")) << "not edited yet";
    EXPECT_EQ(topBorder(m_password), scheme().error);

    QTest::keyClicks(m_password, QStringLiteral(" "));
    QCoreApplication::processEvents();
    EXPECT_EQ(fieldError("loginPasswordError"), QString());
    EXPECT_NE(topBorder(m_password), scheme().error);
}

TEST_F(LoginScreenTest, MessagesAppearingAndGoingDoNotMoveTheForm)
{
    // Where everything is, in the screen's coordinates.
    const auto layout = [this] {
        // mapTo() gives every widget a position relative to the screen, whatever container it sits
        // in, so a shift of a container shows as well. Sizes are compared too, which catches a
        // field that stays in place but shrinks.
        QList<QRect> places;
        for (QWidget* widget : std::initializer_list<QWidget*>{m_email, m_password, m_submit,
                                                               find<QWidget>(m_screen, "loginCreateAccountButton")})
            places.append(QRect(widget->mapTo(m_screen, QPoint(0, 0)), widget->size()));
        return places;
    };
    const QList<QRect> before = layout();

    QTest::mouseClick(m_submit, Qt::LeftButton); // both fields refused
    QCoreApplication::processEvents();
    ASSERT_FALSE(fieldError("loginEmailError").isEmpty());
    EXPECT_EQ(layout(), before) << "field errors moved the form";

    fill(QStringLiteral("owner@shop.test"), QStringLiteral("wrong"));
    QTest::mouseClick(m_submit, Qt::LeftButton);
    // Index 0 is right although this is the second click: the first was refused by the form and
    // never reached the service.
    FakeAuthService::fail(*m_service->signIns[0].answer,
                          std::make_exception_ptr(AuthApiError(QStringLiteral("Wrong email or password."), 400, {})));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_screen->errorText(), QStringLiteral("Wrong email or password."));
    EXPECT_EQ(layout(), before) << "the refusal moved the form";
}

// Colours as the program shows them: in both themes, on screens placed by the router.
class SessionScreenColourTest : public SessionScreenTest, public ::testing::WithParamInterface<Brightness> {
protected:
    // The base constructor has already made the window in the light theme, so only the dark run
    // has to switch. It does so before a screen exists, and the screens are therefore built under
    // the theme being tested.
    void SetUp() override
    {
        if (GetParam() != Brightness::Light)
            AppTheme::instance().apply(*qobject_cast<QApplication*>(QCoreApplication::instance()), GetParam());
    }
    // Called for its effect on the application-wide theme; the window it returns is dropped at
    // once.
    void TearDown() override { test::themedWindow(); } // the next test starts light again
};

TEST_P(SessionScreenColourTest, LoginErrorsAreDrawnInTheErrorColour)
{
    settleStart(std::nullopt);
    auto* screen = showInPageStack<LoginScreen>();
    QTest::mouseClick(find<QPushButton>(screen, "loginSubmitButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    for (const char* name : {"loginEmailError", "loginPasswordError"}) {
        auto* message = find<QLabel>(screen, name);
        // The palette and the painted result are checked separately, because a label can hold the
        // right palette colour and still be painted in another, for instance by a style sheet.
        EXPECT_EQ(message->palette().color(QPalette::WindowText), scheme().error) << name;
        EXPECT_TRUE(draws(message, scheme().error)) << name;
        EXPECT_FALSE(draws(message, scheme().onSurface)) << name << " in the body colour";
    }

    // The same screen goes on to the service's refusal, whose label is separate from the two field
    // messages.
    find<QLineEdit>(screen, "loginEmailField")->setText(QStringLiteral("owner@shop.test"));
    find<QLineEdit>(screen, "loginPasswordField")->setText(QStringLiteral("wrong"));
    QTest::mouseClick(find<QPushButton>(screen, "loginSubmitButton"), Qt::LeftButton);
    FakeAuthService::fail(*m_service->signIns[0].answer,
                          std::make_exception_ptr(AuthApiError(QStringLiteral("Wrong email or password."), 400, {})));
    QCoreApplication::processEvents();
    auto* refusal = find<QLabel>(screen, "loginError");
    EXPECT_TRUE(draws(refusal, scheme().error));
    EXPECT_FALSE(draws(refusal, scheme().onSurface)) << "the refusal in the body colour";
    EXPECT_TRUE(draws(find<QLabel>(screen, "loginTagline"), scheme().onSurfaceVariant)) << "the tagline has its own colour too";
}

// The explanation is meant to be quieter than body text, so the test requires the variant colour
// and also rules out the body colour.
TEST_P(SessionScreenColourTest, TheOfflineExplanationHasItsOwnColour)
{
    settleStartOffline();
    auto* screen = showInPageStack<OfflineScreen>();
    auto* explanation = find<QLabel>(screen, "offlineExplanation");
    EXPECT_TRUE(draws(explanation, scheme().onSurfaceVariant));
    EXPECT_FALSE(draws(explanation, scheme().onSurface)) << "in the body colour";
}

// Runs each colour test once per theme. The lambda supplies the suffix of the test name, which
// must be unique and a valid name, so a further Brightness value would need its own text here.
INSTANTIATE_TEST_SUITE_P(Themes, SessionScreenColourTest, ::testing::Values(Brightness::Light, Brightness::Dark),
                         [](const auto& info) { return info.param == Brightness::Light ? "Light" : "Dark"; });

// The offline screen as it appears when the start-up restore could not reach the service.
class OfflineScreenTest : public SessionScreenTest {
protected:
    void SetUp() override
    {
        settleStartOffline();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests do not run
        // with the widget pointers still null.
        ASSERT_TRUE(m_controller->state().hasError());
        m_screen = show<OfflineScreen>();
        m_tryAgain = find<QPushButton>(m_screen, "offlineTryAgainButton");
        m_signOut = find<QPushButton>(m_screen, "offlineSignOutButton");
    }

    OfflineScreen* m_screen = nullptr;
    QPushButton* m_tryAgain = nullptr;
    QPushButton* m_signOut = nullptr;
};

// A remembered session the service refused is not a lost connection: the owner signs in
// again and reads why.
TEST_F(SessionScreenTest, ASessionTheServiceEndedLeadsToSignInSayingWhy)
{
    // Uses the base fixture because LoginScreenTest would already have settled the restore as a
    // plain signed-out start. The failure comes before the screen exists, so the screen has to
    // pick up the reason when it is built, not from a later change signal.
    FakeAuthService::fail(*m_service->restores.at(0), std::make_exception_ptr(SessionEndedError()));
    ASSERT_TRUE(isSignedOut(m_controller->state()));
    auto* screen = show<LoginScreen>();
    EXPECT_EQ(screen->errorText(), QStringLiteral("Your session has ended. Please sign in again."));
    EXPECT_TRUE(find<QWidget>(screen, "loginError")->isVisible());
}

TEST_F(OfflineScreenTest, TryAgainChecksWithBothButtonsDisabled)
{
    EXPECT_EQ(m_tryAgain->text(), QStringLiteral("Try again"));
    QTest::mouseClick(m_tryAgain, Qt::LeftButton);

    // The first entry is the restore from the start, already failed; the second is the one this
    // click asked for.
    ASSERT_EQ(m_service->restores.size(), 2u);
    EXPECT_TRUE(m_controller->state().isLoading());
    EXPECT_TRUE(m_screen->isChecking());
    EXPECT_EQ(m_tryAgain->text(), QStringLiteral("Checking…"));
    EXPECT_FALSE(m_tryAgain->isEnabled());
    EXPECT_FALSE(m_signOut->isEnabled());
    EXPECT_TRUE(find<CircularProgress>(m_screen, "offlineProgress")->isVisible());

    // A restore is answered with an optional user, since it may find none, hence the wrapping; a
    // sign-in is answered with a plain user.
    FakeAuthService::answer(*m_service->restores[1], std::optional<AuthUser>(owner()));
    QCoreApplication::processEvents();

    // Nothing replaces the screen here, as there is no router, so the same widgets must return to
    // their idle state after success.
    EXPECT_TRUE(m_controller->user());
    EXPECT_FALSE(m_screen->isChecking());
    EXPECT_EQ(m_tryAgain->text(), QStringLiteral("Try again"));
    EXPECT_TRUE(m_tryAgain->isEnabled());
    EXPECT_TRUE(m_signOut->isEnabled());
    EXPECT_FALSE(find<CircularProgress>(m_screen, "offlineProgress")->isVisible());
}

TEST_F(OfflineScreenTest, SignOutWorksWhileOffline)
{
    QTest::mouseClick(m_signOut, Qt::LeftButton);
    QCoreApplication::processEvents();

    // The service is asked once, and the test gives no answer: signing out has to clear the
    // connection error and finish without one.
    EXPECT_EQ(m_service->signOuts, 1);
    EXPECT_FALSE(m_controller->state().hasError());
    EXPECT_FALSE(m_controller->state().isLoading());
    EXPECT_FALSE(m_controller->user());
}

} // namespace
} // namespace tallimor

#include "session_screens_test.moc"

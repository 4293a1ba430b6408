/*
 * Drives a Router through sessions, clicks and keys and checks where it lands, which page object
 * is on show and which pages survive. The RouterTest cases call start(), move with go(), push(),
 * pushPage(), pop(), selectBranch() or setSession(), then compare currentLocation() and
 * currentPage(). Each branch in the shell keeps its own pages, full-screen pages lie over the
 * shell, and a session change can replace both. Pages that leave are deleted from the event loop,
 * so test::settle() comes before the checks that a closed page is gone. The last two tests build
 * their own Router to control its screens and its session.
 */
#include "navigation/leave_guard.h"
#include "navigation/page_stack.h"
#include "navigation/placeholder_page.h"
#include "navigation/splash.h"
#include "navigation/router_test_support.h"
#include "support/future_wait.h"
#include "widgets/navigation_rail.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tallimor;
using tallimor::test::RouterTest;

namespace {

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
public:
    // The count belongs to the caller and must outlive the filter. The watched object is not
    // stored, so it may be deleted first.
    EventCounter(QObject* watched, QEvent::Type type, int* count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++*m_count;
        // Lets the event go on to the widget, so that counting does not change what is being
        // observed.
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

} // namespace

TEST_F(RouterTest, ShowsTheSplashWhileLoadingThenWhatTheSessionAllows)
{
    for (SessionStatus settled : {SessionStatus::signedIn, SessionStatus::signedOut, SessionStatus::error}) {
        // Each round needs a fresh router, as the one before has already left the splash.
        start(SessionStatus::loading);
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));
        EXPECT_TRUE(qobject_cast<Splash*>(router->currentPage()));
        EXPECT_TRUE(router->currentPage()->isVisible());

        // The state alone moves nothing; the refresh signal does.
        status = settled;
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));
        setSession(settled);
        const QString expected = settled == SessionStatus::signedIn    ? QStringLiteral("/dashboard")
                                 : settled == SessionStatus::signedOut ? QStringLiteral("/login")
                                                                       : QStringLiteral("/offline");
        EXPECT_EQ(router->currentLocation(), expected);
        // Only a signed-in session gets the shell; login and offline stand alone in the window.
        EXPECT_EQ(shellShown(), settled == SessionStatus::signedIn);
        if (settled == SessionStatus::signedIn)
            EXPECT_EQ(shownTitle(), QStringLiteral("Dashboard"));
    }
}

TEST_F(RouterTest, AfterSigningInTheDashboardShowsNotTheRequestedPage)
{
    start(SessionStatus::signedOut);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
    // True although the session redirects to /login: the result tells that the location has a
    // route, not that it was reached. An unknown location gives false.
    EXPECT_TRUE(router->go(QStringLiteral("/customers/123")));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Sign in to Tallimor"));
    EXPECT_FALSE(router->shell());

    setSession(SessionStatus::signedIn);
    // The earlier wish for /customers/123 is not kept. The router stands at /login, and redirect()
    // sends a signed-in session from there to /dashboard.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/dashboard"));
    EXPECT_TRUE(shellShown());
}

TEST_F(RouterTest, GoingToADetailStacksItOverItsListInTheShell)
{
    start(SessionStatus::signedIn);
    // go() also puts the parent pages in place, here /rentals below /rentals/r1, which is why
    // there is something to go back to without having visited the list.
    EXPECT_TRUE(router->go(QStringLiteral("/rentals/r1")));
    EXPECT_TRUE(shellShown());
    EXPECT_EQ(router->currentBranch(), 2);
    EXPECT_EQ(shownTitle(), QStringLiteral("Rental"));
    QToolButton* back = backButtonOf(router->currentPage());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isVisible());

    QTest::mouseClick(back, Qt::LeftButton);
    test::settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Rentals"));
    // A branch's first page has no way back and is never popped.
    EXPECT_FALSE(backButtonOf(router->currentPage())->isVisible());
    EXPECT_FALSE(router->pop());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
}

TEST_F(RouterTest, APushedFullScreenPageCoversTheShellAndBackShowsTheSameDetail)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/rentals"));
    EXPECT_TRUE(router->push(QStringLiteral("/rentals/r1")));
    // The covered page must stay alive under the full-screen one, so that whatever it holds is
    // still there on return. A page built anew would fail the comparison at the end.
    QPointer<QWidget> detail = router->currentPage();
    EXPECT_EQ(shownTitle(), QStringLiteral("Rental"));

    EXPECT_TRUE(router->push(QStringLiteral("/rentals/r1/return")));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/r1/return"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Process return"));
    EXPECT_FALSE(shellShown());
    // The shell still exists while it is covered; it is just not visible, and neither is the rail
    // inside it.
    EXPECT_FALSE(router->shell()->rail()->isVisible());
    EXPECT_TRUE(backButtonOf(router->currentPage())->isVisible());

    EXPECT_TRUE(router->pop());
    test::settle();
    EXPECT_TRUE(shellShown());
    EXPECT_TRUE(router->shell()->rail()->isVisible());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/r1"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(router->currentPage(), detail.data());
}

TEST_F(RouterTest, BackKeysPopThePageOnShow)
{
    start(SessionStatus::signedIn);
    // One go() lays down three pages: /rentals, /rentals/r1 and the return over them. Escape takes
    // off the first, Alt+Left the second.
    router->go(QStringLiteral("/rentals/r1/return"));
    ASSERT_EQ(shownTitle(), QStringLiteral("Process return"));

    QTest::keyClick(window.get(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/r1"));
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier);
    test::settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
    // The list is the first page of its branch, so this Escape has nothing to pop and changes
    // nothing.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
}

TEST_F(RouterTest, GoingFromAFullScreenPageToADetailClosesIt)
{
    // After a check-out the screen goes to the new rental's detail.
    start(SessionStatus::signedIn);
    router->push(QStringLiteral("/rentals/checkout"));
    EXPECT_EQ(shownTitle(), QStringLiteral("New rental"));
    EXPECT_FALSE(shellShown());

    // Unlike push(), go() does not keep the page it comes from. The branch then holds /rentals and
    // /rentals/r9, so one pop succeeds and the second is refused; the check-out is not waiting
    // underneath.
    router->go(QStringLiteral("/rentals/r9"));
    test::settle();
    EXPECT_TRUE(shellShown());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/r9"));
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
    EXPECT_FALSE(router->pop());
}

// A page that leaves waits for its deletion where it was: taking it out of the window makes
// Qt work the application's style sheet through every widget of it again, which is most of a
// check-out's time on the UI thread. Until it is gone it has no router, so it opens nothing.
TEST_F(RouterTest, ALeavingPageStaysUnrestyledAndHasNoRouterUntilDeleted)
{
    start(SessionStatus::signedIn);
    router->push(QStringLiteral("/rentals/checkout"));
    const QPointer<QWidget> form = router->currentPage();
    ASSERT_TRUE(form);
    // Stands for the content of the form. A child added to a page already on show stays hidden
    // until show() is called.
    auto* part = new QWidget(form);
    part->show();
    // Counted on the child, since restyling the page would reach the widgets inside it too.
    int restyled = 0;
    EventCounter styleChanges(part, QEvent::StyleChange, &restyled);

    router->go(QStringLiteral("/rentals/r9"));
    // There is no settle() between go() and these checks on purpose: they look at the time in
    // which the page has left but is not yet deleted.
    ASSERT_TRUE(form) << "deleted only once control is back in the event loop";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(restyled, 0);
    EXPECT_EQ(Router::of(form), nullptr);
    // The child has to lose the router as well, because code inside a page may look it up from its
    // own widget.
    EXPECT_EQ(Router::of(part), nullptr);
    EXPECT_EQ(Router::of(router->currentPage()), router.get());
    test::settle();
    EXPECT_FALSE(form);
}

TEST_F(RouterTest, PushingABranchPageSwitchesToItsBranch)
{
    start(SessionStatus::signedIn);
    ASSERT_EQ(router->currentBranch(), 0);
    // The stack is chosen by the route, not by the branch on show: /invoices/:id has navigator 5,
    // so the router moves there from branch 0.
    router->push(QStringLiteral("/invoices/i1"));
    EXPECT_EQ(router->currentBranch(), 5);
    EXPECT_EQ(router->shell()->rail()->currentIndex(), 5);
    EXPECT_EQ(shownTitle(), QStringLiteral("Invoice"));
    // Back returns to where the owner was; the branch keeps its own first page.
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/dashboard"));
    // The popped invoice must not linger in its branch: opening branch 5 shows /invoices, not
    // /invoices/i1.
    router->selectBranch(5);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/invoices"));
}

TEST_F(RouterTest, BackFromADetailOpenedFromAnotherAreaReturnsThere)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/customers/c1"));
    // An invoice opened from the customer's history.
    ASSERT_TRUE(router->push(QStringLiteral("/invoices/i1")));
    EXPECT_EQ(router->currentBranch(), 5);
    // Below the invoice its own branch has /invoices, yet back has to lead to the customer in
    // branch 4. The page's position in its branch is therefore not enough to find the way back;
    // where the push came from counts as well.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(router->currentBranch(), 4);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/c1"));
    EXPECT_EQ(router->shell()->rail()->currentIndex(), 4);

    // Opened within its own area, back stays there.
    router->go(QStringLiteral("/invoices"));
    // The same push from within branch 5 has no other branch to return to, so back uncovers the
    // list.
    ASSERT_TRUE(router->push(QStringLiteral("/invoices/i2")));
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/invoices"));
}

namespace {

// Something inside a page that answers Escape itself (an inline editor giving up its edit).
class TakesEscape : public QWidget {
public:
    explicit TakesEscape(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            ++taken;
            // An accepted key does not travel on to the parent widgets. Other keys go to QWidget,
            // which ignores them, so they still reach the page.
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

} // namespace

// The page stays open here: the inner widget has used the key up, so it must not count as a step
// back as well.
TEST_F(RouterTest, EscapeTakenInsideThePageLeavesThePage)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/inventory"));
    auto* page = new PlaceholderPage(QStringLiteral("Edit item"));
    auto* inner = new TakesEscape(page);
    inner->show();
    router->pushPage(page);
    test::settle();
    inner->setFocus();
    // Checked first, so that a test window without focus is not mistaken for a wrong answer to
    // Escape.
    ASSERT_EQ(QApplication::focusWidget(), inner);

    QTest::keyClick(inner, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(inner->taken, 1);
    EXPECT_EQ(router->currentPage(), page);
}

TEST_F(RouterTest, EscapeClosesAnOpenDropDownBeforeThePage)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/inventory"));
    auto* page = new PlaceholderPage(QStringLiteral("Edit item"));
    auto* combo = new QComboBox(page);
    combo->addItems({QStringLiteral("Available"), QStringLiteral("Rented"), QStringLiteral("Sold")});
    combo->show();
    router->pushPage(page);
    test::settle();
    combo->setFocus();
    combo->showPopup();
    // Waits until the list is really open, as Escape would otherwise meet a closed combo box and
    // test the second half twice.
    ASSERT_TRUE(test::spinUntil([&] { return combo->view()->isVisible(); }));

    // The first Escape is spent on the drop-down, so the page is still the current one afterwards.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(router->currentPage(), page);

    // With nothing open inside, Escape reaches the page and goes back.
    QPointer<QWidget> closed = page;
    QTest::keyClick(combo, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(closed);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory"));
}

namespace {

// A page with unsaved work: it holds the leave until the test answers for the owner.
class GuardedPage : public PlaceholderPage, public LeaveGuard {
public:
    GuardedPage() : PlaceholderPage(QStringLiteral("Edit item")) {}
    // The router hands over the leaving itself as a function. Keeping it without calling it means
    // staying; calling it closes the page. A new request replaces the one before.
    void requestLeave(std::function<void()> leave) override
    {
        ++asked;
        pending = std::move(leave);
    }
    int asked = 0;
    std::function<void()> pending;
};

} // namespace

TEST_F(RouterTest, TheBackActionAsksAPageWithUnsavedWorkFirst)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/inventory"));
    auto* page = new GuardedPage;
    router->pushPage(page);
    test::settle();
    // The raw pointer would dangle once the page is deleted, so a QPointer watches for that.
    QPointer<QWidget> guarded = page;

    // Escape, the page's back button and Alt+Left are three ways to the same action. Each has to
    // ask, which makes asked 3, and none may close the page by itself.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::mouseClick(backButtonOf(page), Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier);
    test::settle();
    EXPECT_EQ(page->asked, 3);
    EXPECT_EQ(router->currentPage(), page); // the owner has not answered: the work stays

    ASSERT_TRUE(page->pending);
    // Only the last request is still held. Running it closes this one page and leaves /inventory
    // below it in place.
    page->pending(); // "Discard"
    test::settle();
    EXPECT_FALSE(guarded);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory"));
}

TEST_F(RouterTest, LeavingTheShellForAFullScreenPageKeepsTheBranches)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/customers/c1"));
    QPointer<QWidget> customer = router->currentPage();

    router->push(QStringLiteral("/settings"));
    // push() adds just the page asked for, without its parents. Two pushes therefore need two
    // pops; had /settings been laid down again, the second pop would end there and not at the
    // customer.
    router->push(QStringLiteral("/settings/agreements"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Agreement templates"));
    router->pop();
    EXPECT_EQ(shownTitle(), QStringLiteral("Account"));
    router->pop();
    test::settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/c1"));
    // The branch was covered by two pages in the meantime and still has the same customer page,
    // not a rebuilt one.
    EXPECT_EQ(router->currentPage(), customer.data());
}

TEST_F(RouterTest, ASessionPageReplacesEveryPageAndTheBranches)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/rentals/r1"));
    router->push(QStringLiteral("/settings"));
    QPointer<HomeShell> shell = router->shell();

    // /settings is not allowed when signed out, so the router goes to /login. That takes away the
    // full-screen page and the shell with its branches, leaving nothing to pop.
    setSession(SessionStatus::signedOut);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
    EXPECT_FALSE(router->shell());
    EXPECT_FALSE(shell); // deleted with its branch stacks
    EXPECT_FALSE(router->pop());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));

    setSession(SessionStatus::signedIn);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/dashboard"));
    // The new shell starts with fresh branches: Rentals opens at its list, not at the r1 of the
    // earlier session.
    router->selectBranch(2);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
}

TEST_F(RouterTest, ASessionErrorShowsOfflineAndARetryComesBackThroughTheSplash)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/sales/s1"));
    setSession(SessionStatus::error);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/offline"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Can't reach Tallimor"));
    // Nothing else can be reached meanwhile.
    router->push(QStringLiteral("/settings"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/offline"));

    // A retry passes through loading, so the splash comes before the result. From there a
    // signed-in session goes to /dashboard; the /sales/s1 from before the error is not restored.
    setSession(SessionStatus::loading);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));
    setSession(SessionStatus::signedIn);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/dashboard"));
}

TEST_F(RouterTest, ARefreshThatChangesNothingKeepsThePage)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/inventory/a1"));
    QPointer<QWidget> item = router->currentPage();
    // Created after go(), so it counts only what the refresh announces.
    QSignalSpy changes(router.get(), &Router::currentPageChanged);
    // redirect() gives /inventory/a1 back unchanged for this status, so the page must be neither
    // rebuilt nor announced again.
    setSession(SessionStatus::signedIn);
    EXPECT_EQ(router->currentPage(), item.data());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(RouterTest, UnknownLocationsStayWhereTheRouterIs)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/inventory/a1"));
    QSignalSpy changes(router.get(), &Router::currentPageChanged);
    // When signed in, redirect() lets unknown locations through, and the route table then finds no
    // match. The call answers false before anything is moved or announced.
    EXPECT_FALSE(router->go(QStringLiteral("/nowhere")));
    EXPECT_FALSE(router->push(QStringLiteral("/inventory/a1/unknown")));
    EXPECT_FALSE(router->go(QStringLiteral("/")));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory/a1"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(RouterTest, AnnouncesEveryChangeOfTheVisiblePage)
{
    start(SessionStatus::signedIn);
    QSignalSpy changes(router.get(), &Router::currentPageChanged);
    router->push(QStringLiteral("/rentals/r1"));
    router->selectBranch(0);
    router->pop(); // nothing to pop on the dashboard
    // Branch 0 was opened without closing the rental, so this brings /rentals/r1 back. The same
    // call again finds the branch already on show and resets it to /rentals.
    router->selectBranch(2);
    router->selectBranch(2);
    QStringList announced;
    // The first argument of the signal is the location now on show. Five calls give four entries,
    // as the pop on the dashboard changes nothing.
    for (const QList<QVariant>& change : changes)
        announced.append(change.first().toString());
    EXPECT_EQ(announced, (QStringList{"/rentals/r1", "/dashboard", "/rentals/r1", "/rentals"}));
}

TEST_F(RouterTest, PagesWithoutARouteAndScreensFindTheirRouter)
{
    start(SessionStatus::signedIn);
    router->go(QStringLiteral("/inventory"));
    EXPECT_EQ(Router::of(router->currentPage()), router.get());
    // The router is found from the pages inside the window, not from the window around them.
    EXPECT_EQ(Router::of(window.get()), nullptr);

    auto* scanner = new PlaceholderPage(QStringLiteral("Scan item QR"));
    // The router takes over a page made by the caller and deletes it when it is left, as the check
    // on closed shows.
    router->pushPage(scanner);
    EXPECT_EQ(router->currentPage(), scanner);
    // A page without a route has no location of its own, so the one below it is still reported.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory"));
    EXPECT_TRUE(backButtonOf(scanner)->isVisible());
    EXPECT_EQ(Router::of(scanner), router.get());
    QPointer<QWidget> closed = scanner;
    QTest::mouseClick(backButtonOf(scanner), Qt::LeftButton);
    test::settle();
    EXPECT_FALSE(closed);
    EXPECT_EQ(shownTitle(), QStringLiteral("Inventory"));
}

TEST(RouterScreens, RoutesBuildTheirScreensWithTheMatchedParameters)
{
    ChangeCounter session;
    // The build functions capture this by reference, so it has to outlive the router. It is
    // declared earlier and thus destroyed later.
    QStringList built;
    std::vector<Route> routes = test::placeholderRoutes();
    // Only two routes get their own build; the others keep their placeholders, so /dashboard can
    // still be shown after signing in.
    for (Route& route : routes) {
        if (route.pattern == QStringLiteral("/customers/:id/edit")) {
            route.build = [&](const RouteMatch& match) -> QWidget* {
                built.append(match.id());
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("customerEditor"));
                return page;
            };
        }
        if (route.pattern == QStringLiteral("/login")) {
            route.build = [&](const RouteMatch&) -> QWidget* {
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("loginScreen"));
                return page;
            };
        }
    }
    SessionStatus status = SessionStatus::signedOut;
    // The router asks for the status through the function, already while it is being constructed,
    // so the login screen is there on the next line.
    std::unique_ptr<Router> router(new Router(RouteTable(std::move(routes)), [&] { return status; }, &session));
    EXPECT_EQ(router->currentPage()->objectName(), QStringLiteral("loginScreen"));

    status = SessionStatus::signedIn;
    // Changing the variable alone tells the router nothing; the bump makes it read the status
    // again.
    session.bump();
    router->push(QStringLiteral("/customers/c7/edit"));
    EXPECT_EQ(router->currentPage()->objectName(), QStringLiteral("customerEditor"));
    // One entry means that the editor was built once, when pushed, and was given the id from the
    // location.
    EXPECT_EQ(built, QStringList{QStringLiteral("c7")});
}

TEST(RouterSession, ASessionThatSettlesWhileBeingReadIsFollowed)
{
    // The first read starts restoring the session, which here ends at once (nobody was
    // remembered) and signals while the router is still placing the splash screen.
    ChangeCounter session;
    SessionStatus status = SessionStatus::loading;
    bool restored = false;
    const auto read = [&] {
        // Taken before the status changes, so the first read still answers loading although the
        // session is signed out by the time it returns.
        const SessionStatus now = status;
        if (!restored) {
            // Set before the bump, because the signal may lead straight back into this function.
            // Set afterwards, each nested read would start restoring again.
            restored = true;
            status = SessionStatus::signedOut;
            session.bump();
        }
        return now;
    };
    std::unique_ptr<Router> router(new Router(RouteTable(test::placeholderRoutes()), read, &session));
    // The signal came while the constructor was still running. A router that missed it would stay
    // at /splash for good, as no other signal follows, and nothing is settled here before the
    // check.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
}

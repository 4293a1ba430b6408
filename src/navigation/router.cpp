/*
 * Turns a location into stacks of pages: the redirect and the route table name the pages, sync()
 * keeps those already there and place() builds the others. The root stack holds full-screen pages,
 * with the shell at index 0 when there is one; the shell holds one stack per branch. Changes to
 * the stacks run inside navigate(), which may nest, and the outermost one ends in settle(), which
 * announces the visible page and handles a refresh held back meanwhile.
 */
#include "navigation/router.h"

#include "navigation/home_shell.h"
#include "navigation/leave_guard.h"
#include "navigation/page_stack.h"
#include "navigation/placeholder_page.h"
#include "providers/watchable.h"
#include "widgets/app_bar.h"

#include <QKeyEvent>
#include <QStackedWidget>

namespace tallimor {
namespace {

const char* const kRouterProperty = "tallimorRouter";

} // namespace

Router::Router(RouteTable table, StatusReader status, Watchable* refreshSignal, QObject* parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_status(std::move(status))
    , m_root(new PageStack)
{
    m_root->setObjectName(QStringLiteral("rootNavigator"));
    m_root->setProperty(kRouterProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // No window-wide shortcut: one would fire before an open drop-down could take Escape.
    m_root->installEventFilter(this);
    // Connected before the first go(), so that a change set off by reading the status there is
    // held back and handled, not missed.
    if (refreshSignal)
        connect(refreshSignal, &Watchable::changed, this, &Router::onRefreshSignal);
    go(initialLocation());
}

Router::~Router()
{
    if (!m_root)
        return;
    // The window may keep the view longer than the router lives; without the property, of() no
    // longer finds this router through it.
    m_root->setProperty(kRouterProperty, QVariant());
    if (!m_root->parent())
        delete m_root;
}

QWidget* Router::view() const { return m_root; }

Router* Router::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Tested at each level before the property: a leaving page is still a child of its stack,
        // so the climb would otherwise reach the router.
        if (PageStack::isLeaving(w))
            return nullptr;
        const QVariant router = w->property(kRouterProperty);
        if (router.isValid())
            return qobject_cast<Router*>(router.value<QObject*>());
    }
    return nullptr;
}

bool Router::go(const QString& requested)
{
    return navigate([&] {
        const std::optional<RouteMatch> match = m_table.match(redirect(m_status(), requested));
        if (!match)
            return false;
        QList<RouteMatch> branchPages;
        QList<RouteMatch> rootPages;
        // For "/rentals/r1/return" the branch gets "/rentals" and "/rentals/r1", and the root gets
        // the return page.
        for (const RouteMatch& page : m_table.pagesFor(*match))
            (page.route->navigator == kRootNavigator ? rootPages : branchPages).append(page);

        if (match->route->replacesAll) {
            if (m_shell)
                clearRoot();
            sync(m_root, rootPages, 0);
        } else if (!branchPages.isEmpty()) {
            const int branch = branchPages.first().route->navigator;
            ensureShell();
            // Filled before showBranch(), which would otherwise put the branch's first page into
            // an empty stack itself. The root is synced from 1 because index 0 is the shell.
            sync(branchStack(branch), branchPages, 0);
            showBranch(branch);
            sync(m_root, rootPages, 1);
        } else {
            sync(m_root, rootPages, m_shell ? 1 : 0);
        }
        return true;
    });
}

bool Router::push(const QString& requested)
{
    return navigate([&] {
        const QString location = redirect(m_status(), requested);
        const std::optional<RouteMatch> match = m_table.match(location);
        // The redirected location goes through go(), so a push that ends at the login screen
        // replaces the pages instead of stacking on them.
        if (location != requested || (match && match->route->replacesAll))
            return go(location);
        if (!match)
            return false;
        const int branch = match->route->navigator;
        if (branch == kRootNavigator) {
            place(m_root, *match);
            return true;
        }
        ensureShell();
        // Opened from a page of another branch, the page leads back there.
        const int returnBranch = m_root->top() == m_shell && branch != currentBranch() ? currentBranch() : -1;
        m_root->truncate(1);
        // Gives an empty branch its first page, so the pushed page lies above one and can be
        // closed again.
        showBranch(branch);
        place(branchStack(branch), *match, returnBranch);
        return true;
    });
}

void Router::pushPage(QWidget* page)
{
    navigate([&] {
        // The location is read before the page is on the stack, so it is that of the page beneath.
        m_root->push(page, currentLocation());
        if (m_root->depth() > 1)
            enableBack(page);
        return true;
    });
}

void Router::pushForResult(QWidget* page, ResultHandler onResult)
{
    m_resultHandlers.insert(page, std::move(onResult));
    // Leaving by any other way answers nothing, once the page is gone.
    connect(page, &QObject::destroyed, this, [this, page] {
        // take() also removes the handler, so finishPage() and this slot cannot both answer.
        // `page` is only a key here, as its object is being destroyed.
        if (ResultHandler handler = m_resultHandlers.take(page))
            handler(QVariant());
    });
    pushPage(page);
}

void Router::finishPage(QWidget* page, const QVariant& result)
{
    if (m_root->top() != page)
        return;
    // Taken before the pop, so that the page's later destruction finds no handler. It runs after
    // the pop and therefore sees the page beneath as the current one.
    const ResultHandler handler = m_resultHandlers.take(page);
    pop();
    if (handler)
        handler(result);
}

bool Router::pop()
{
    return navigate([&] {
        if (m_root->depth() > 1) {
            m_root->truncate(m_root->depth() - 1);
            return true;
        }
        if (m_shell && m_root->top() == m_shell) {
            PageStack* branch = branchStack(currentBranch());
            if (branch->depth() > 1) {
                removeFrom(branch, branch->depth() - 1);
                return true;
            }
        }
        return false;
    });
}

void Router::back()
{
    QWidget* page = currentPage();
    auto* guard = dynamic_cast<LeaveGuard*>(page);
    if (!guard) {
        pop();
        return;
    }
    // The answer may come after the page or the router is gone, hence the guarded pointers. It
    // closes this very page, since another may be on top by then.
    guard->requestLeave([self = QPointer<Router>(this), page = QPointer<QWidget>(page)] {
        if (self && page)
            self->closePage(page);
    });
}

void Router::closePage(QWidget* page)
{
    if (!page)
        return;
    navigate([&] {
        // Index 0 is the shell or a lone page and stays; -1 means the page is not in this stack.
        if (const int index = m_root->indexOf(page); index > 0) {
            m_root->truncate(index);
            return true;
        }
        if (!m_shell)
            return false;
        for (int branch = 0; branch < m_table.branchCount(); ++branch) {
            PageStack* stack = branchStack(branch);
            if (const int index = stack->indexOf(page); index > 0) {
                removeFrom(stack, index);
                return true;
            }
        }
        return false;
    });
}

void Router::removeFrom(PageStack* stack, int index)
{
    // Both values are read before truncate() drops them. An invoice opened from Customers (branch
    // 4) into Invoices (branch 5) leads back to 4, but only if it was on show: a hidden branch
    // losing pages must not switch the view.
    const bool onShow = m_shell && m_root->top() == m_shell && stack == branchStack(currentBranch());
    const int returnBranch = stack->returnBranchAt(index);
    stack->truncate(index);
    if (onShow && returnBranch >= 0 && returnBranch < m_table.branchCount())
        showBranch(returnBranch);
}

bool Router::eventFilter(QObject* watched, QEvent* event)
{
    // Show is watched as well as ParentChange, because the view may sit in a container that itself
    // moves into a window later.
    if (watched == m_root.data() && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        watchWindowKeys();
    if (watched == m_keyWindow.data() && event->type() == QEvent::KeyPress) {
        // Keys reach the window only when no widget inside it took them.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        const bool altLeft = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
        if (escape || altLeft) {
            back();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Router::watchWindowKeys()
{
    QWidget* window = m_root->window();
    if (window == m_keyWindow)
        return;
    // The view's own filter (which notices it moving into a window) stays.
    if (m_keyWindow && m_keyWindow != m_root)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = window;
    if (window != m_root)
        window->installEventFilter(this);
}

void Router::selectBranch(int branch)
{
    if (!m_shell || branch < 0 || branch >= m_table.branchCount())
        return;
    navigate([&] {
        const bool reset = branch == currentBranch();
        PageStack* stack = branchStack(branch);
        // Choosing the current branch, or one not opened yet, aims at its first page; otherwise at
        // the page it showed last. The redirect judges that target before anything is closed.
        const QString target = reset || stack->depth() == 0 ? m_table.branchRoot(branch) : stack->topLocation();
        const QString allowed = redirect(m_status(), target);
        if (allowed != target)
            return go(allowed);
        m_root->truncate(1);
        if (reset)
            stack->truncate(1);
        showBranch(branch);
        return true;
    });
}

QString Router::currentLocation() const
{
    // The shell is stacked with an empty location, so its current branch has to answer for it.
    if (m_shell && m_root->top() == m_shell)
        return branchStack(currentBranch())->topLocation();
    return m_root->topLocation();
}

QWidget* Router::currentPage() const
{
    if (m_shell && m_root->top() == m_shell)
        return branchStack(currentBranch())->top();
    return m_root->top();
}

HomeShell* Router::shell() const { return m_shell; }

int Router::currentBranch() const { return m_shell ? m_shell->currentIndex() : -1; }

// Changes to the stacks nest (a push that turns into a go). Reading the session may itself
// change it (its first read starts restoring it): a refresh signal that comes in meanwhile is
// handled, and the visible page announced, once the outermost change is done.
bool Router::navigate(const std::function<bool()>& change)
{
    ++m_navigationDepth;
    const bool changed = change();
    // A push that turns into a go takes the depth through 1, 2, 1, 0 and settles once, at 0.
    if (--m_navigationDepth == 0)
        settle();
    return changed;
}

void Router::settle()
{
    QWidget* page = currentPage();
    const QString location = currentLocation();
    if (page != m_shownPage || location != m_shownLocation) {
        // Recorded before the signal, so a slot that navigates is compared with the page just
        // announced.
        m_shownPage = page;
        m_shownLocation = location;
        Q_EMIT currentPageChanged(location);
    }
    if (m_refreshPending) {
        // Cleared first, because the refresh navigates and so comes through settle() again.
        m_refreshPending = false;
        onRefreshSignal();
    }
}

void Router::onRefreshSignal()
{
    if (m_navigationDepth > 0) {
        m_refreshPending = true;
        return;
    }
    navigate([&] {
        const QString here = currentLocation().isEmpty() ? initialLocation() : currentLocation();
        const QString target = redirect(m_status(), here);
        // When the location may stay, nothing is touched, so pages without a route above it
        // survive a refresh.
        return target != here && go(target);
    });
}

QWidget* Router::buildPage(const RouteMatch& match) const
{
    // A builder that returns null also gets the placeholder.
    QWidget* page = match.route->build ? match.route->build(match) : nullptr;
    return page ? page : new PlaceholderPage(match.route->title);
}

void Router::place(PageStack* stack, const RouteMatch& match, int returnBranch)
{
    QWidget* page = buildPage(match);
    stack->push(page, match.location, returnBranch);
    // Counted after the push: a full-screen page over the shell makes 2 and gets a back button, a
    // lone one makes 1 and gets none.
    if (stack->depth() > 1)
        enableBack(page);
}

void Router::enableBack(QWidget* page)
{
    auto* bar = page->findChild<AppBar*>();
    if (!bar)
        return;
    bar->setBackVisible(true);
    connect(bar, &AppBar::backRequested, this, [this] { back(); });
}

void Router::sync(PageStack* stack, const QList<RouteMatch>& pages, int from)
{
    // With "/rentals" and "/rentals/r1" on the stack and "/rentals" and "/rentals/r2" wanted,
    // `kept` stops at 1: the list page stays as it is, r1 goes and r2 is built.
    int kept = from;
    while (kept - from < pages.size() && kept < stack->depth()
           && stack->locationAt(kept) == pages[kept - from].location)
        ++kept;
    stack->truncate(kept);
    for (qsizetype i = kept - from; i < pages.size(); ++i)
        place(stack, pages[i]);
}

void Router::ensureShell()
{
    if (m_shell)
        return;
    // The shell must be at index 0, so pages shown without one, such as the splash screen, go
    // first.
    clearRoot();
    auto* branches = new QStackedWidget;
    for (int branch = 0; branch < m_table.branchCount(); ++branch) {
        // One stack per branch, added in order, so that branchStack() can use the branch number as
        // index.
        auto* stack = new PageStack(branches);
        stack->setObjectName(QStringLiteral("branchNavigator%1").arg(branch));
        branches->addWidget(stack);
    }
    m_shell = new HomeShell(branches);
    connect(m_shell, &HomeShell::destinationSelected, this, &Router::selectBranch);
    m_root->push(m_shell, QString());
}

void Router::clearRoot()
{
    m_root->truncate(0);
    // The shell is deleted only later, so the guarded pointer would still lead to it;
    // ensureShell() would then build no new one.
    m_shell = nullptr;
}

// Needs a shell: callers check m_shell or run ensureShell() first.
PageStack* Router::branchStack(int branch) const
{
    return qobject_cast<PageStack*>(m_shell->branchContent()->widget(branch));
}

void Router::showBranch(int branch)
{
    PageStack* stack = branchStack(branch);
    // Branches get their first page when first shown, not when the shell is built.
    if (stack->depth() == 0) {
        if (const std::optional<RouteMatch> root = m_table.match(m_table.branchRoot(branch)))
            place(stack, *root);
    }
    m_shell->setCurrentIndex(branch);
}

} // namespace tallimor

#pragma once
#include "navigation/redirect.h"
#include "navigation/route_table.h"

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <functional>

class QWidget;

namespace tallimor {

class HomeShell;
class PageStack;
class Watchable;

// Shows the page of a location and keeps it in step with the session.
//
// The root navigator (view()) is a stack of full-screen pages. When a location belongs to a
// branch of the shell, the bottom of that stack is the HomeShell, which keeps one stack of
// pages per branch alive side by side. Showing a location stacks up its parent routes too:
// going to "/rentals/r1/return" shows the return page over the shell, whose Rentals branch
// holds the list and the rental's detail.
//
// Every navigation, and every change of the refresh signal, first asks redirect() where the
// request may go. A location that matches no route changes nothing (go and push answer
// false). Going to a route marked replacesAll (splash, login, offline) drops every page, the
// shell and its branches included; going to or pushing another full-screen page (the
// account screen) keeps the shell beneath it.
//
// Back (a pushed page's app-bar back button, Alt+Left, Escape) pops the top page of the
// navigator on show; a branch's first page and a lone full-screen page stay. The keys count
// only when nothing inside the window took them (an open drop-down, dialog or sheet closes
// first), and a page that is a LeaveGuard is asked before it goes. A page pushed from
// another branch (an invoice opened from a customer's detail) returns, on back, to that
// branch.
//
// Screens reach their router with Router::of(this) once they are shown.
class Router : public QObject {
    Q_OBJECT
public:
    using StatusReader = std::function<SessionStatus()>;

    // The location asked for at start; the redirect shows the splash screen instead while
    // the session is loading.
    static QString initialLocation() { return QStringLiteral("/dashboard"); }

    // `refreshSignal` is the counter the session bumps on every change; it must outlive the
    // router or be destroyed with it.
    Router(RouteTable table, StatusReader status, Watchable* refreshSignal, QObject* parent = nullptr);
    ~Router() override;

    // The root navigator's widget, to be placed in the window (the window then owns it).
    QWidget* view() const;
    // The router whose view holds `widget`; null for a widget outside any router, or in a
    // page that has left its navigator (closed, waiting to be deleted).
    static Router* of(const QWidget* widget);

    // Replaces the location: the pages of `location` (after the redirect) and nothing above.
    bool go(const QString& location);
    // Stacks the page of `location` on its navigator; a branch page closes full-screen pages
    // above the shell and switches to its branch. A redirected push goes instead.
    bool push(const QString& location);
    // Stacks a page without a route (a scanner, an editor) on the root navigator; the
    // location stays that of the page beneath. The router owns it from then on.
    void pushPage(QWidget* page);
    // Stacks a page that answers (a scanner, a chooser) like pushPage. `onResult` receives
    // what the page closes with through finishPage, or an invalid QVariant when it leaves any
    // other way (the back action, a navigation elsewhere); it is called once.
    using ResultHandler = std::function<void(const QVariant&)>;
    void pushForResult(QWidget* page, ResultHandler onResult);
    // Closes `page`, the top page of the root navigator, answering `result`.
    void finishPage(QWidget* page, const QVariant& result);
    // Pops the top page of the navigator on show; false when there is none to pop.
    bool pop();
    // The back action: pop(), after asking the page on show if it is a LeaveGuard.
    void back();
    // Closes `page` (and any page opened above it in its navigator), wherever it is; a
    // branch's first page and a lone full-screen page stay.
    void closePage(QWidget* page);
    // A shell destination was chosen: its branch with the page it showed last, or, when it
    // is the current branch already, the branch back at its first page.
    void selectBranch(int branch);

    QString currentLocation() const;
    QWidget* currentPage() const;
    HomeShell* shell() const;
    // The shell's branch on show, or -1 without a shell.
    int currentBranch() const;
    const RouteTable& routeTable() const { return m_table; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The visible page changed (another page, or the same page for another location).
    void currentPageChanged(const QString& location);

private:
    bool navigate(const std::function<bool()>& change);
    void settle();
    void onRefreshSignal();

    QWidget* buildPage(const RouteMatch& match) const;
    void place(PageStack* stack, const RouteMatch& match, int returnBranch = -1);
    void enableBack(QWidget* page);
    // Makes `stack` hold `pages` from `from` on, keeping pages already there for the same
    // locations.
    void sync(PageStack* stack, const QList<RouteMatch>& pages, int from);
    void ensureShell();
    void clearRoot();
    PageStack* branchStack(int branch) const;
    void showBranch(int branch);
    // Removes the pages of `stack` from `index` on; a page opened from another branch sends
    // the owner back there when it was on show.
    void removeFrom(PageStack* stack, int index);
    // Back and Escape go to the window that holds the view, once nothing inside took them.
    void watchWindowKeys();

    RouteTable m_table;
    StatusReader m_status;
    QPointer<PageStack> m_root;
    QPointer<HomeShell> m_shell;
    int m_navigationDepth = 0;
    bool m_refreshPending = false;
    QHash<QWidget*, ResultHandler> m_resultHandlers;
    QPointer<QWidget> m_shownPage;
    QPointer<QWidget> m_keyWindow;
    QString m_shownLocation;
};

} // namespace tallimor

#pragma once
#include "widgets/nav_destination.h"

#include <QList>
#include <QWidget>

class QStackedWidget;
class QToolButton;

namespace tallimor {

class BottomNavigationBar;
class NavigationRail;

// The frame of the six main areas. At least 840 logical pixels wide: the navigation rail
// (logo, settings button, destinations), a 1-pixel divider and the branch on show; narrower:
// the branch on show above a bottom navigation bar with the same destinations. Both read the
// same current branch, so resizing keeps the branch and its page.
class HomeShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailMinimumWidth = 840;

    // `branchContent` holds one widget per destination (the router's branch stacks); the shell
    // adopts it.
    explicit HomeShell(QStackedWidget* branchContent, QWidget* parent = nullptr);

    // Dashboard, Inventory, Rentals, Sales, Customers, Invoices, in branch order.
    static QList<NavDestination> destinations();

    QStackedWidget* branchContent() const { return m_content; }
    int currentIndex() const;
    // Shows the branch and marks its destination selected; emits nothing.
    void setCurrentIndex(int index);
    bool isRailShown() const;

    NavigationRail* rail() const { return m_rail; }
    BottomNavigationBar* bottomBar() const { return m_bottomBar; }

Q_SIGNALS:
    // A destination was chosen, also the current one (which resets that branch).
    void destinationSelected(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLayout();

    QStackedWidget* m_content;
    NavigationRail* m_rail;
    QWidget* m_railDivider;
    BottomNavigationBar* m_bottomBar;
};

} // namespace tallimor

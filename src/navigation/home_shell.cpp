/*
 * Arranges the main areas with a rail beside the content or a bar below it, depending on the
 * width. Both navigation widgets are built once from the same destinations, and a resize changes
 * just their visibility. A choice in either is passed on as destinationSelected() without
 * switching the page here; setCurrentIndex() is what moves content, rail and bar together.
 */
#include "navigation/home_shell.h"

#include "navigation/router.h"
#include "widgets/bottom_navigation_bar.h"
#include "widgets/button.h"
#include "widgets/divider.h"
#include "widgets/logo.h"
#include "widgets/navigation_rail.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimor {

// The position in the list is the branch index, so Rentals, third here, is 2 in setCurrentIndex().
QList<NavDestination> HomeShell::destinations()
{
    // The icon font is the classic filled set; only "people" has an outlined twin. The others
    // show selection by the indicator pill and its colours.
    return {
        {QStringLiteral("Dashboard"), QStringLiteral("dashboard"), {}},
        {QStringLiteral("Inventory"), QStringLiteral("inventory_2"), {}},
        {QStringLiteral("Rentals"), QStringLiteral("event_repeat"), {}},
        {QStringLiteral("Sales"), QStringLiteral("sell"), {}},
        {QStringLiteral("Customers"), QStringLiteral("people_outline"), QStringLiteral("people")},
        {QStringLiteral("Invoices"), QStringLiteral("receipt_long"), {}},
    };
}

HomeShell::HomeShell(QStackedWidget* branchContent, QWidget* parent)
    : QWidget(parent)
    , m_content(branchContent)
    , m_rail(new NavigationRail(destinations(), this))
    , m_railDivider(makeDivider(Qt::Vertical, this))
    , m_bottomBar(new BottomNavigationBar(destinations(), this))
{
    setObjectName(QStringLiteral("homeShell"));
    m_content->setObjectName(QStringLiteral("shellContent"));
    m_railDivider->setObjectName(QStringLiteral("railDivider"));

    auto* logo = new Logo(m_rail);
    logo->setObjectName(QStringLiteral("railLogo"));
    m_rail->addHeaderWidget(logo);
    QToolButton* settings = makeIconButton(QStringLiteral("settings"), QStringLiteral("Settings"), m_rail);
    settings->setObjectName(QStringLiteral("railSettings"));
    m_rail->addHeaderWidget(settings);
    // The router is looked up at each click instead of being stored; if none is found, the click
    // does nothing.
    connect(settings, &QToolButton::clicked, this, [this] {
        if (Router* router = Router::of(this))
            router->push(QStringLiteral("/settings"));
    });

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_content, 1);
    column->addWidget(m_bottomBar);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_rail);
    row->addWidget(m_railDivider);
    // The column belongs to no widget until now; adding it to the shell's own layout is what makes
    // m_content a child of the shell.
    row->addLayout(column, 1);

    connect(m_rail, &NavigationRail::destinationSelected, this, &HomeShell::destinationSelected);
    connect(m_bottomBar, &BottomNavigationBar::destinationSelected, this, &HomeShell::destinationSelected);
    updateLayout();
}

// The stacked widget holds the index, so there is no second copy to keep in step. An empty stack
// gives -1.
int HomeShell::currentIndex() const { return m_content->currentIndex(); }

void HomeShell::setCurrentIndex(int index)
{
    m_content->setCurrentIndex(index);
    // The hidden one of the two is updated as well, so it shows the right selection when a resize
    // brings it up.
    m_rail->setCurrentIndex(index);
    m_bottomBar->setCurrentIndex(index);
}

// Asks isHidden() because isVisible() would be false for as long as the shell itself is not on
// screen.
bool HomeShell::isRailShown() const { return !m_rail->isHidden(); }

void HomeShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void HomeShell::updateLayout()
{
    // The bound belongs to the rail: 840 shows rail and divider, 839 the bottom bar.
    const bool wide = width() >= kRailMinimumWidth;
    m_rail->setVisible(wide);
    m_railDivider->setVisible(wide);
    m_bottomBar->setVisible(!wide);
}

} // namespace tallimor

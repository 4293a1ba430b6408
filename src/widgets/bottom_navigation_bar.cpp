/*
 * Lays out a destination group's buttons in a fixed-height row and passes the group's selection
 * signal on as its own. The group holds the current index; the bar keeps no copy.
 */
#include "widgets/bottom_navigation_bar.h"

#include "widgets/app_theme.h"
#include "widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tallimor {

BottomNavigationBar::BottomNavigationBar(const QList<NavDestination>& destinations, QWidget* parent)
    : QWidget(parent)
    , m_group(new NavDestinationGroup(destinations, NavDestinationButton::Placement::Bar,
                                      QStringLiteral("barDestination"), this))
{
    setObjectName(QStringLiteral("bottomNavigationBar"));
    keepSnacksAbove(this);
    setFixedHeight(80);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    for (NavDestinationButton* button : m_group->buttons()) {
        button->setMinimumWidth(48);
        // Equal stretch shares the width: four buttons in a 360 wide bar get (360 - 8 - 12) / 4 =
        // 85 each, if their size limits allow it.
        row->addWidget(button, 1);
    }
    connect(m_group, &NavDestinationGroup::destinationSelected, this, &BottomNavigationBar::destinationSelected);
}

void BottomNavigationBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), scheme().surfaceContainer);
}

} // namespace tallimor

/*
 * Stacks a header slot and the destination buttons in a column of fixed width. Selection lives in
 * the NavDestinationGroup, whose signal is passed on as the rail's own.
 */
#include "widgets/navigation_rail.h"

#include "widgets/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tallimor {

NavigationRail::NavigationRail(const QList<NavDestination>& destinations, QWidget* parent)
    : QWidget(parent)
    , m_header(new QVBoxLayout)
    , m_group(new NavDestinationGroup(destinations, NavDestinationButton::Placement::Rail,
                                      QStringLiteral("railDestination"), this))
{
    setObjectName(QStringLiteral("navigationRail"));
    setFixedWidth(80);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    m_header->setSpacing(8);
    m_header->setContentsMargins(0, 0, 0, 12);
    // m_header is created without a parent; adding it here hands its ownership to the column.
    column->addLayout(m_header);
    for (NavDestinationButton* button : m_group->buttons())
        column->addWidget(button);
    // Takes the spare height, so the buttons stay together at the top.
    column->addStretch();
    connect(m_group, &NavDestinationGroup::destinationSelected, this, &NavigationRail::destinationSelected);
}

void NavigationRail::addHeaderWidget(QWidget* widget)
{
    m_header->addWidget(widget, 0, Qt::AlignHCenter);
}

void NavigationRail::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), scheme().surface);
}

} // namespace tallimor

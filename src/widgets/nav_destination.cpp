/*
 * Draws the buttons of a navigation rail or bar and keeps one of them selected. The placement
 * decides a button's size and where its pill sits, and paintEvent lays out icon and label from
 * that pill. Selection, hover and keyboard focus are flags that the handlers set and the next
 * paint reads. NavDestinationGroup creates the buttons, turns a click into a selection and then a
 * signal, and passes each selection change on to its buttons through setSelected.
 */
#include "widgets/nav_destination.h"

#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/typography.h"

#include <QFocusEvent>
#include <QPainter>

namespace tallimor {
namespace {

constexpr int kIconSize = 24;
constexpr int kIndicatorHeight = 32;

} // namespace

NavDestinationButton::NavDestinationButton(const NavDestination& destination, Placement placement, QWidget* parent)
    : QAbstractButton(parent)
    , m_destination(destination)
    , m_placement(placement)
{
    setText(destination.label);
    setToolTip(QString());
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not take the focus, so clicking leaves the focus
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownFocusRing", true);
    setAttribute(Qt::WA_Hover);
    // In the bar the buttons stretch to share the width; in the rail they stay near their hint.
    // The height is fixed in both.
    setSizePolicy(placement == Placement::Bar ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void NavDestinationButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize NavDestinationButton::sizeHint() const
{
    if (m_placement == Placement::Rail)
        return {80, 56};
    return {80, 80};
}

// The pill is centred across the button. At a width of 80 the rail gives x = (80 - 56) / 2 = 12
// and y from 2 to 34, the bar x = (80 - 64) / 2 = 8 and y from 12 to 44.
QRectF NavDestinationButton::indicatorRect() const
{
    const qreal width = m_placement == Placement::Rail ? 56 : 64;
    const qreal top = m_placement == Placement::Rail ? 2 : 12;
    return {(this->width() - width) / 2.0, top, width, qreal(kIndicatorHeight)};
}

void NavDestinationButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavDestinationButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void NavDestinationButton::paintEvent(QPaintEvent*)
{
    const ColorScheme& s = scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = indicatorRect();
    painter.setPen(Qt::NoPen);
    if (m_selected) {
        painter.setBrush(s.secondaryContainer);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    // The state layer goes over the selected fill and under the icon, so a selected button still
    // shows hover and press. A press takes the stronger opacity even while hovered or focused.
    if (m_hovered || isDown() || m_keyboardFocus) {
        painter.setBrush(withOpacity(s.onSurface, isDown() ? 0.12 : 0.08));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }

    const QString glyph = m_selected && !m_destination.selectedIcon.isEmpty() ? m_destination.selectedIcon
                                                                              : m_destination.icon;
    const QColor iconColor = m_selected ? s.onSecondaryContainer : s.onSurfaceVariant;
    const QPixmap icon = icons::pixmap(glyph, kIconSize, iconColor);
    painter.drawPixmap(QPointF(pill.center().x() - kIconSize / 2.0, pill.center().y() - kIconSize / 2.0), icon);

    QFont font = textFont(TextRole::LabelMedium, m_selected ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(m_selected ? s.onSurface : s.onSurfaceVariant);
    // Placed from the pill's bottom edge: y from 38 to 54 within the rail's 56, and from 48 to 64
    // within the bar's 80.
    const QRectF labelArea(0, pill.bottom() + 4, width(), 16);
    // Measured in the font just chosen, since the bold label of a selected button is usually wider
    // and may need eliding sooner. The 4 pixels held back leave 2 at either side of the centred
    // text.
    const QString label = QFontMetrics(font).elidedText(m_destination.label, Qt::ElideRight, width() - 4);
    painter.drawText(labelArea, Qt::AlignHCenter | Qt::AlignTop, label);
}

NavDestinationGroup::NavDestinationGroup(const QList<NavDestination>& destinations,
                                         NavDestinationButton::Placement placement,
                                         const QString& objectNamePrefix, QWidget* owner)
    : QObject(owner)
{
    for (int i = 0; i < destinations.size(); ++i) {
        // The buttons are children of the owner, as is the group itself; m_buttons only refers to
        // them.
        auto* button = new NavDestinationButton(destinations[i], placement, owner);
        button->setObjectName(objectNamePrefix + QString::number(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            // Selecting comes before the signal, so a slot that reads currentIndex() already gets
            // the new index. Calling setCurrentIndex directly emits nothing.
            setCurrentIndex(i);
            Q_EMIT destinationSelected(i);
        });
        m_buttons.append(button);
    }
    setCurrentIndex(destinations.isEmpty() ? -1 : 0);
}

NavDestinationButton* NavDestinationGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

// An index that matches no button, such as -1, clears the selection everywhere, and currentIndex()
// then returns that same index.
void NavDestinationGroup::setCurrentIndex(int index)
{
    m_current = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(i == index);
}

void NavDestinationButton::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Set without an update() of its own, because the base focus handler schedules the repaint
    // that shows or removes the layer.
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void NavDestinationButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

} // namespace tallimor

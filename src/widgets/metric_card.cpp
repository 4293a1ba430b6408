/*
 * Shows a labelled figure and acts as a button once it has a callback. The constructors put an
 * icon and label row above the value, and accent() picks the colour that icon and value share,
 * read again in the bindToTheme callback. setOnTap switches the cursor, the focus policy and the
 * "tappable" property together, and the mouse and key handlers test m_onTap before acting.
 * m_pressed joins a press to its release, while the focus handlers turn the "keyboardFocus"
 * property on and off.
 */
#include "widgets/metric_card.h"

#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace tallimor {

MetricCard::MetricCard(const QString& label, const QString& value, const QString& iconName,
                       const QColor& color, QWidget* parent)
    : Card(parent)
    , m_icon(makeLabel({}, this))
    , m_label(new ElidedLabel(label, this))
    , m_value(new ElidedLabel(value, this))
    , m_iconName(iconName)
    , m_color(color)
{
    setObjectName(QStringLiteral("metricCard"));
    setProperty("tappable", false);
    m_icon->setFixedSize(18, 18);
    m_label->setObjectName(QStringLiteral("metricCardLabel"));
    m_label->setFont(textFont(TextRole::LabelMedium));
    m_value->setObjectName(QStringLiteral("metricCardValue"));
    m_value->setFont(textFont(TextRole::HeadlineSmall, QFont::Bold));
    m_value->setMinimumPixelSize(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_icon);
    header->addWidget(m_label, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addLayout(header);
    column->addWidget(m_value);

    bindToTheme(this, [this] {
        m_icon->setPixmap(icons::pixmap(m_iconName, 18, accent()));
        setForeground(m_label, scheme().onSurfaceVariant);
        setForeground(m_value, accent());
    });
}

MetricCard::MetricCard(const QString& label, const QString& value, const QString& iconName, ColorRole role,
                       QWidget* parent)
    : MetricCard(label, value, iconName, QColor(), parent)
{
    // The delegated constructor ran with m_role unset and an invalid colour, so accent() gave the
    // primary colour during it. Icon and value are coloured again now that the role is known; the
    // label does not depend on it.
    m_role = role;
    m_icon->setPixmap(icons::pixmap(m_iconName, 18, accent()));
    setForeground(m_value, accent());
}

QColor MetricCard::accent() const
{
    // A role goes before a fixed colour, and the theme's primary colour stands in when neither is
    // given.
    if (m_role.isSet())
        return roleColor(m_role);
    return m_color.isValid() ? shownColor(m_color) : scheme().primary;
}

QString MetricCard::label() const { return m_label->text(); }
QString MetricCard::value() const { return m_value->text(); }

void MetricCard::setValue(const QString& value) { m_value->setText(value); }

void MetricCard::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    const bool tappable = bool(m_onTap);
    setProperty("tappable", tappable);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    // Style sheet rules that select on a dynamic property are not evaluated again when it changes;
    // unpolishing and polishing applies them anew.
    style()->unpolish(this);
    style()->polish(this);
}

void MetricCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = m_onTap && event->button() == Qt::LeftButton;
    Card::mousePressEvent(event);
}

void MetricCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs both halves on the card: a press that is dragged off and released outside the
    // rectangle falls through to Card.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap();
    else
        Card::mouseReleaseEvent(event);
}

void MetricCard::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_onTap();
        return;
    }
    Card::keyPressEvent(event);
}

// The focus ring is for keyboard users; a click or the window's first focus shows none.
void MetricCard::setKeyboardFocus(bool on)
{
    // A property not yet set reads as false, so a first call with false returns here without
    // restyling.
    if (property("keyboardFocus").toBool() == on)
        return;
    setProperty("keyboardFocus", on);
    style()->unpolish(this);
    style()->polish(this);
}

void MetricCard::focusInEvent(QFocusEvent* event)
{
    setKeyboardFocus(event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason);
    Card::focusInEvent(event);
}

void MetricCard::focusOutEvent(QFocusEvent* event)
{
    setKeyboardFocus(false);
    Card::focusOutEvent(event);
}

} // namespace tallimor

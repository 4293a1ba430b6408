/*
 * Builds a clickable row from a button base class, a horizontal layout and labels that let mouse
 * events fall through to it. The labels draw the content, while paintEvent() adds only the hover,
 * press and focus marks behind them. The enter, leave and focus handlers set the two flags it
 * reads and ask for a repaint. Colours and icon names are stored as given, and restyle() turns
 * them into what is shown, both after a setter and for the theme.
 */
#include "widgets/history_row.h"

#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tallimor {
namespace {

constexpr int kIconSize = 22;

// Clicks land on the row, never on what it holds.
void letClicksThrough(QWidget* widget) { widget->setAttribute(Qt::WA_TransparentForMouseEvents); }

} // namespace

HistoryRow::HistoryRow(const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
    , m_row(new QHBoxLayout(this))
    , m_icon(makeLabel({}, this))
    , m_title(new ElidedLabel(title, this))
    , m_subtitle(new ElidedLabel(subtitle, this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent() never draws the button's own text; it gives assistive tools a name for the row,
    // so setTitle() keeps it equal to the visible title.
    setText(title);
    setProperty("ownFocusRing", true);

    m_icon->setFixedSize(kIconSize, kIconSize);
    // A hidden widget takes no room in the layout, so the title starts at the side inset until
    // setLeadingIcon() names an icon.
    m_icon->setVisible(false);
    m_title->setObjectName(QStringLiteral("historyRowTitle"));
    m_title->setFont(textFont(TextRole::BodyLarge));
    m_subtitle->setObjectName(QStringLiteral("historyRowSubtitle"));
    m_subtitle->setFont(textFont(TextRole::BodyMedium));
    for (QWidget* child : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title),
                           static_cast<QWidget*>(m_subtitle)})
        letClicksThrough(child);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    m_row->setContentsMargins(kSideInset, 6, kSideInset, 6);
    m_row->setSpacing(16);
    m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the two lines the spare width, which pushes trailing widgets to the
    // right edge.
    m_row->addLayout(lines, 1);

    bindToTheme(this, [this] { restyle(); });
}

QString HistoryRow::title() const { return m_title->text(); }
QString HistoryRow::subtitle() const { return m_subtitle->text(); }

void HistoryRow::setTitle(const QString& title)
{
    setText(title);
    m_title->setText(title);
}

void HistoryRow::setSubtitle(const QString& subtitle) { m_subtitle->setText(subtitle); }

// An invalid colour returns the subtitle to the theme's default, because subtitleColor() tests
// isValid().
void HistoryRow::setSubtitleColor(const QColor& color)
{
    if (color == m_subtitleColor)
        return;
    m_subtitleColor = color;
    restyle();
}

// The answer is the colour on screen, which may differ from the one passed to setSubtitleColor().
QColor HistoryRow::subtitleColor() const { return m_subtitleColor.isValid() ? shownColor(m_subtitleColor) : scheme().onSurfaceVariant; }

void HistoryRow::setLeadingIcon(const QString& iconName, const QColor& color)
{
    if (iconName == m_iconName && color == m_iconColor)
        return;
    m_iconName = iconName;
    m_iconColor = color;
    // An empty name hides the label; restyle() then skips it, and the old pixmap stays there
    // unseen.
    m_icon->setVisible(!iconName.isEmpty());
    restyle();
}

// Widgets stand in the order they are added. Only the widget itself is tested: a button inside a
// plain container gets no clicks, since the attribute set on the container covers its children
// too.
void HistoryRow::addTrailing(QWidget* widget)
{
    widget->setParent(this);
    // A button at the end (delete a payment) is a control of its own: it keeps its clicks.
    if (!qobject_cast<QAbstractButton*>(widget))
        letClicksThrough(widget);
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

void HistoryRow::addTrailingIcon(const QString& iconName)
{
    auto* icon = makeLabel();
    icon->setObjectName(QStringLiteral("historyRowTrailingIcon"));
    icon->setFixedSize(kIconSize, kIconSize);
    // The list only points at the label, which the row owns as a child. It must be listed before
    // restyle() runs, or it would have no picture yet.
    m_trailingIcons.append({icon, iconName});
    addTrailing(icon);
    restyle();
}

// A pixmap keeps the colours it was drawn with, so each icon is drawn again from its stored name.
// Repeated calls do no harm.
void HistoryRow::restyle()
{
    for (const auto& [label, name] : std::as_const(m_trailingIcons))
        label->setPixmap(icons::pixmap(name, kIconSize, scheme().onSurfaceVariant));
    if (!m_iconName.isEmpty())
        m_icon->setPixmap(
            icons::pixmap(m_iconName, kIconSize, m_iconColor.isValid() ? shownColor(m_iconColor) : scheme().onSurfaceVariant));
    setForeground(m_title, scheme().onSurface);
    setForeground(m_subtitle, subtitleColor());
}

QSize HistoryRow::sizeHint() const { return m_row->sizeHint(); }

void HistoryRow::paintEvent(QPaintEvent*)
{
    if (!m_hovered && !isDown() && !m_keyboardFocus)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The focus ring is for keyboard users; a click shows none.
    painter.setPen(m_keyboardFocus ? QPen(scheme().primary, 2.0) : QPen(Qt::NoPen));
    // Pressed wins over hovered. A row that has only keyboard focus gets opacity 0.0, so its ring
    // has no fill.
    painter.setBrush(withOpacity(scheme().onSurface, isDown() ? 0.10 : (m_hovered ? 0.05 : 0.0)));
    // The 2-wide pen is centred on the outline, so an inset of 1 keeps it whole: in a row 300 wide
    // the outline runs from 1 to 299 and the pen covers 0 to 300.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

void HistoryRow::keyPressEvent(QKeyEvent* event)
{
    // The base class is left to deal with Space. Returning here keeps Enter from also reaching a
    // parent, such as a dialog with a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void HistoryRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HistoryRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void HistoryRow::focusInEvent(QFocusEvent* event)
{
    // Any other reason, such as a click, a plain setFocus() or the window becoming active again,
    // leaves the flag false and the ring hidden.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void HistoryRow::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

} // namespace tallimor

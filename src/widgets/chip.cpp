/*
 * Paints a small selectable button and sizes it to its label. The selected state is set from
 * outside through setSelected, which asks for both a new layout and a repaint, because the check
 * mark makes the chip wider. sizeHint and paintEvent use the same leading widths and must be
 * changed together. The focus handlers record whether focus came from the keyboard, and paintEvent
 * reads that flag.
 */
#include "widgets/chip.h"

#include "core/shown_text.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/typography.h"

#include <QFocusEvent>
#include <QPainter>

namespace tallimor {
namespace {

constexpr int kHeight = 32;
constexpr int kCheckSize = 18;

} // namespace

Chip::Chip(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(shownText(label));
    setFont(textFont(TextRole::LabelLarge));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownFocusRing", true);
    // Makes Qt repaint when the pointer enters or leaves, which the hover layer needs.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateGeometry();
    update();
}

QSize Chip::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A label 50 wide gives 16 + 50 + 16 = 82, or 34 + 50 + 16 = 100 with the check mark.
    const int leading = m_selected ? 8 + kCheckSize + 8 : 16;
    return {leading + textWidth + 16, kHeight};
}

void Chip::paintEvent(QPaintEvent*)
{
    const ColorScheme& s = scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor content = !isEnabled() ? withOpacity(s.onSurface, 0.38)
                           : m_selected ? s.onSecondaryContainer
                                        : s.onSurfaceVariant;
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? s.secondaryContainer : withOpacity(s.onSurface, 0.12));
    } else {
        painter.setPen(QPen(isEnabled() ? s.outlineVariant : withOpacity(s.onSurface, 0.12), 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(shape, 8, 8);
    // A second pass over the same shape tints it with the content colour; pressing gives the
    // stronger tint, and a disabled chip gets none.
    if (isEnabled() && (underMouse() || isDown() || m_keyboardFocus)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(content, isDown() ? 0.12 : 0.08));
        painter.drawRoundedRect(shape, 8, 8);
    }

    int x = 16;
    if (m_selected) {
        painter.drawPixmap(8, (height() - kCheckSize) / 2, icons::pixmap(QStringLiteral("check"), kCheckSize, content));
        x = 8 + kCheckSize + 8;
    }
    painter.setPen(content);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x - 16 + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void Chip::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Other reasons, such as the window becoming active again, clear the flag.
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void Chip::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

} // namespace tallimor

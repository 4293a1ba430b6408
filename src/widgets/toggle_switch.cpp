/*
 * Paints a two-state switch by hand and leaves clicks, keys and the checked state to
 * QAbstractButton. Each paint reads the button's state and the current scheme afresh, so nothing
 * about the look is stored. The layers go down in order: track, halo, thumb.
 */
#include "widgets/toggle_switch.h"

#include "widgets/app_theme.h"

#include <QPainter>

namespace tallimor {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint when the pointer enters or leaves, which the halo's underMouse test depends
    // on.
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const ColorScheme& s = scheme();
    const bool on = isChecked();
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2.0;
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? s.primary : withOpacity(s.onSurface, 0.12));
    } else {
        painter.setPen(QPen(enabled ? s.outline : withOpacity(s.onSurface, 0.12), 2));
        painter.setBrush(enabled ? s.surfaceContainerHighest : withOpacity(s.surfaceContainerHighest, 0.12));
    }
    painter.drawRoundedRect(track, radius, radius);

    const qreal thumb = on || isDown() ? 24.0 : 16.0;
    // In the 52 by 32 widget the inset track runs from x 1 to 51 with radius 15, so the thumb's
    // centre is at x 16 when off and 36 when on.
    const QPointF centre(on ? track.right() - radius : track.left() + radius, track.center().y());
    if (enabled && (underMouse() || hasFocus())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(on ? s.primary : s.onSurface, 0.08));
        painter.drawEllipse(centre, 20.0, 20.0);
    }
    painter.setPen(Qt::NoPen);
    if (enabled)
        painter.setBrush(on ? s.onPrimary : s.outline);
    else
        painter.setBrush(on ? s.surface : withOpacity(s.onSurface, 0.38));
    painter.drawEllipse(centre, thumb / 2.0, thumb / 2.0);
}

} // namespace tallimor

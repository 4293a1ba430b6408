#pragma once
#include <QColor>
#include <QRectF>

class QPainter;

namespace tallimor {

// A filled shape with an optional outline centred on its edge, as list tiles, chips and
// avatars draw theirs.
struct ShapeLook {
    enum class Kind { RoundedRect, Ellipse };
    Kind kind = Kind::RoundedRect;
    qreal radius = 0; // of the corners; ignored by an ellipse
    QColor fill = Qt::transparent;
    QColor outline = Qt::transparent;
    qreal outlineWidth = 0; // 0: no outline
};

// Draws the shape as `painter` would with antialiasing, straight away.
void drawShape(QPainter& painter, const QRectF& rect, const ShapeLook& look);

// Draws the same pixels from an image made once per size, look, device pixel ratio and
// place within a device pixel, so a scroll frame fills no rounded paths. A painter that
// scales or rotates draws straight away.
void drawCachedShape(QPainter& painter, const QRectF& rect, const ShapeLook& look);

} // namespace tallimor

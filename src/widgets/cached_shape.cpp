/*
 * Draws ellipses and rounded rectangles, reusing antialiased images from Qt's pixmap cache. An
 * image is rendered for one size, look, pixel ratio and position within a device pixel, then
 * placed on whole device pixels to keep its edges as drawn. Painters that scale or rotate bypass
 * the cache and get the shape drawn directly.
 */
#include "widgets/cached_shape.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <cmath>

namespace tallimor {
namespace {

// Where a shape falls within a device pixel, in 1/64 steps: the antialiased edge depends on it.
int subpixel(qreal device)
{
    // Floor, not truncation, keeps the fraction positive left of zero: -0.25 gives 0.75 and so 48.
    return qRound((device - std::floor(device)) * 64);
}

} // namespace

void drawShape(QPainter& painter, const QRectF& rect, const ShapeLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A QPen of width 0 would still draw a one-pixel line, so a shape without an outline needs
    // NoPen.
    painter.setPen(look.outlineWidth > 0 ? QPen(look.outline, look.outlineWidth) : QPen(Qt::NoPen));
    painter.setBrush(look.fill);
    if (look.kind == ShapeLook::Kind::Ellipse)
        painter.drawEllipse(rect);
    else
        painter.drawRoundedRect(rect, look.radius, look.radius);
    painter.restore();
}

void drawCachedShape(QPainter& painter, const QRectF& rect, const ShapeLook& look)
{
    if (rect.isEmpty())
        return;
    if (look.fill.alpha() == 0 && (look.outlineWidth <= 0 || look.outline.alpha() == 0))
        return; // nothing shows
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxTranslate || !painter.device()) {
        drawShape(painter, rect, look);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The image's corner on a whole device pixel, with room for the outline's outer half.
    const qreal margin = look.outlineWidth / 2 + 1;
    const QPointF corner = transform.map(rect.topLeft()) * ratio;
    // At ratio 2 with no outline, a left edge at 10.25 maps to 20.5; the margin takes off 2, so
    // the origin is 18 and the shape starts 1.25 inside the image.
    const QPointF origin(std::floor(corner.x() - margin * ratio), std::floor(corner.y() - margin * ratio));
    const QPointF inside = (corner - origin) / ratio;
    // The extra pixel makes up for the part of a pixel by which the origin was rounded down.
    const QSize pixels(int(std::ceil((rect.width() + 2 * margin) * ratio)) + 1,
                       int(std::ceil((rect.height() + 2 * margin) * ratio)) + 1);

    // Only the fraction of the position enters the key, so equal shapes in different places can
    // share an image. A new ShapeLook field that changes the pixels must be added here, or shapes
    // that differ in it would share one too.
    const QString key = QStringLiteral("tallimor-shape:%1:%2:%3:%4:%5:%6:%7:%8:%9")
                            .arg(int(look.kind))
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(look.radius)
                            .arg(look.fill.rgba(), 8, 16)
                            .arg(look.outline.rgba(), 8, 16)
                            .arg(look.outlineWidth)
                            .arg(ratio)
                            .arg(subpixel(corner.x()) * 64 + subpixel(corner.y()));
    QPixmap image;
    if (!QPixmapCache::find(key, &image)) {
        image = QPixmap(pixels);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter onImage(&image);
        drawShape(onImage, QRectF(inside, rect.size()), look);
        // The painter has to let go of the pixmap before the cache takes it.
        onImage.end();
        QPixmapCache::insert(key, image);
    }
    // Back from device pixels to the painter's own coordinates (a translation only).
    const QPointF at = transform.inverted().map(origin / ratio);
    painter.drawPixmap(at, image);
}

} // namespace tallimor

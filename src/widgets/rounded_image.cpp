/*
 * Renders an image as a rounded square and shows it at a fixed size. The widget loads and scales
 * nothing until it is first painted, then reuses the resulting pixmap until the device pixel ratio
 * changes.
 */
#include "widgets/rounded_image.h"

#include <QPainter>
#include <QPainterPath>

namespace tallimor {

QPixmap roundedPixmap(const QString& source, int size, qreal radius, qreal devicePixelRatio)
{
    // Works in physical pixels: a size of 48 at a ratio of 1.5 gives 72.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    // If the source cannot be loaded, the image stays null through scaling and the transparent
    // pixmap is returned as it is.
    const QImage image = QImage(source).scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!image.isNull()) {
        // A textured rounded rectangle keeps the corners antialiased, which a clip path would not.
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The image has exactly the size of the rectangle, so the texture covers it once without
        // repeating.
        painter.setBrush(QBrush(image));
        const qreal scaledRadius = radius * devicePixelRatio;
        painter.drawRoundedRect(QRectF(0, 0, pixels, pixels), scaledRadius, scaledRadius);
    }
    // Set only after painting, since the coordinates above are physical pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

RoundedImage::RoundedImage(const QString& source, int size, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
    , m_size(size)
    , m_radius(radius)
{
    setFixedSize(size, size);
}

void RoundedImage::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (m_cache.isNull() || !qFuzzyCompare(m_cache.devicePixelRatio(), ratio))
        m_cache = roundedPixmap(m_source, m_size, m_radius, ratio);
    QPainter(this).drawPixmap(0, 0, m_cache);
}

} // namespace tallimor

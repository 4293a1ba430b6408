/*
 * Renders QR modules as a square image, filling one rectangle per run of dark modules; the text
 * overload encodes first.
 */
#include "widgets/qr_code_image.h"

#include <QPainter>
#include <algorithm>

namespace tallimor {

QImage qrCodeImage(const QrModules& modules, int side, int quietModules)
{
    if (modules.isEmpty() || side < modules.size)
        return {};
    // Shrink the quiet zone before letting modules drop below one pixel.
    int quiet = std::max(0, quietModules);
    while (quiet > 0 && side < modules.size + 2 * quiet)
        --quiet;
    // With 25 modules, a side of 100 and a quiet zone of 4, 100 / 33 gives 3 pixels per module,
    // and the code starts at (100 - 75) / 2 = 12.
    const int moduleSide = side / (modules.size + 2 * quiet);
    const int origin = (side - moduleSide * modules.size) / 2;

    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& run : modules.darkRuns()) {
        painter.fillRect(origin + run.x() * moduleSide, origin + run.y() * moduleSide, run.width() * moduleSide,
                         moduleSide, Qt::black);
    }
    return image;
}

QImage qrCodeImage(const QString& text, int side, int quietModules)
{
    return qrCodeImage(encodeQrCode(text), side, quietModules);
}

} // namespace tallimor

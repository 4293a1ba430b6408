#pragma once
#include "core/qr_modules.h"

#include <QImage>
#include <QString>

namespace tallimor {

// The code as a `side` pixels square image, black modules on white whatever the theme:
// scanners need the contrast. Every module is the same whole number of pixels, as large as
// leaves `quietModules` of white around the code; the pixels left over widen that border
// evenly. Null when the side is too small for one pixel per module, or `modules` is empty.
QImage qrCodeImage(const QrModules& modules, int side, int quietModules = kQrQuietModules);
QImage qrCodeImage(const QString& text, int side, int quietModules = kQrQuietModules);

} // namespace tallimor

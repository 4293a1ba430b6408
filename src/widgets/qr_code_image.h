#pragma once
#include <QImage>
#include <QList>
#include <QString>

namespace tallimor {

// The modules of a QR code, row by row from the top left; empty when the text is too long
// for any QR code.
struct QrModules {
    int size = 0; // modules per side
    QList<bool> dark;

    bool isEmpty() const { return size == 0; }
    bool isDark(int column, int row) const { return dark[row * size + column]; }
};

// `text` as UTF-8 bytes at error-correction level L, the smallest version that holds it.
QrModules encodeQrCode(const QString& text);

// Quiet zone the standard asks for around the modules.
inline constexpr int kQrQuietModules = 4;

// The code as a `side` pixels square image, black modules on white whatever the theme:
// scanners need the contrast. Every module is the same whole number of pixels, as large as
// leaves `quietModules` of white around the code; the pixels left over widen that border
// evenly. Null when the side is too small for one pixel per module, or `modules` is empty.
QImage qrCodeImage(const QrModules& modules, int side, int quietModules = kQrQuietModules);
QImage qrCodeImage(const QString& text, int side, int quietModules = kQrQuietModules);

} // namespace tallimor

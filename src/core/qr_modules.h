#pragma once
#include <QList>
#include <QRect>
#include <QString>

namespace tallimor {

// The modules of a QR code, row by row from the top left; empty when the text is too long
// for any QR code. Screens draw it as an image, documents as vector squares.
struct QrModules {
    int size = 0; // modules per side
    QList<bool> dark;

    bool isEmpty() const { return size == 0; }
    bool isDark(int column, int row) const { return dark[row * size + column]; }
    // The dark modules as one rectangle per run along a row, in modules: quick to draw, and
    // no seams between the modules of a run.
    QList<QRect> darkRuns() const;
};

// `text` as UTF-8 bytes at error-correction level L, the smallest version that holds it.
QrModules encodeQrCode(const QString& text);

// Quiet zone the standard asks for around the modules.
inline constexpr int kQrQuietModules = 4;

} // namespace tallimor

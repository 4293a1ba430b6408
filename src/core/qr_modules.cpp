/*
 * Turns text into a grid of dark and light modules with libqrencode, and merges the grid's dark
 * modules into rectangles for drawing.
 */
#include "core/qr_modules.h"

#include <qrencode.h>

#include <memory>

namespace tallimor {

QrModules encodeQrCode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the size. The text is read as a C string, so it ends at
    // its first NUL.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    QrModules modules;
    modules.size = code->width;
    const qsizetype count = qsizetype(code->width) * code->width;
    modules.dark.reserve(count);
    // Bit 0 of each byte is the module's colour; the other bits are the library's own flags.
    for (qsizetype i = 0; i < count; ++i)
        modules.dark.append((code->data[i] & 1) != 0);
    return modules;
}

QList<QRect> QrModules::darkRuns() const
{
    QList<QRect> runs;
    for (int row = 0; row < size; ++row) {
        int column = 0;
        while (column < size) {
            if (!isDark(column, row)) {
                ++column;
                continue;
            }
            // A row of dark, dark, light, dark gives two runs: column 0 with width 2 and column 3
            // with width 1.
            const int start = column;
            while (column < size && isDark(column, row))
                ++column;
            runs << QRect(start, row, column - start, 1);
        }
    }
    return runs;
}

} // namespace tallimor

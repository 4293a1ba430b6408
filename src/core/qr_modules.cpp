#include "core/qr_modules.h"

#include <qrencode.h>

#include <memory>

namespace tallimor {

QrModules encodeQrCode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    QrModules modules;
    modules.size = code->width;
    const qsizetype count = qsizetype(code->width) * code->width;
    modules.dark.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        modules.dark.append((code->data[i] & 1) != 0);
    return modules;
}

} // namespace tallimor

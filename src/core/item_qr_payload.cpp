/*
 * Turns item ids into QR text and back; a frame tries its codes in turn through the single-text
 * reader.
 */
#include "core/item_qr_payload.h"

namespace tallimor {

QString itemQrPayload(const QString& itemId)
{
    return kItemQrPrefix + itemId;
}

std::optional<QString> itemIdFromScannedText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Trimmed first, so " tallimor:item:A7 " still matches and gives "A7"; the match is
    // case-sensitive.
    if (trimmed.startsWith(kItemQrPrefix))
        return trimmed.sliced(kItemQrPrefix.size());
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> itemIdFromFrame(const FrameCodes& codes)
{
    for (const std::optional<QString>& code : codes) {
        if (!code)
            continue;
        if (std::optional<QString> id = itemIdFromScannedText(*code))
            return id;
    }
    return std::nullopt;
}

} // namespace tallimor

#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace tallimor {

// The text an item's QR code holds: the prefix immediately followed by the item id.
inline constexpr QStringView kItemQrPrefix = u"tallimor:item:";

QString itemQrPayload(const QString& itemId);

// The item id a scanned code names: the rest of an item payload, or else the whole trimmed
// text (a bare id, or any other text, passed on as it is); none for a blank code.
std::optional<QString> itemIdFromScannedText(const QString& text);

// The codes found in one camera frame, in the order the decoder reports them; none for a
// code that was found but carries no text.
using FrameCodes = QList<std::optional<QString>>;

// The id of the first code of the frame that names one; codes without text or with blank
// text are passed over.
std::optional<QString> itemIdFromFrame(const FrameCodes& codes);

} // namespace tallimor

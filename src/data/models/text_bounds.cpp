/*
 * Builds the message for over-long text and tells whether a text has anything to read.
 */
#include "data/models/text_bounds.h"

#include <algorithm>

namespace tallimor::TextBounds {

QString keepWithin(int bound)
{
    return QStringLiteral("Keep it to %1 characters or fewer.").arg(bound);
}

bool hasVisibleText(const QString& text)
{
    // Empty text gives false; one readable character is enough.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return !c.isSpace() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    });
}

} // namespace tallimor::TextBounds

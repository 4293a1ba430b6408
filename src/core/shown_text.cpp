/*
 * Shortens text and strips bidi controls for display; the cut comes first, so the removal scans a
 * bounded length however long the input.
 */
#include "core/shown_text.h"

#include <algorithm>

namespace tallimor {

namespace {

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString cutWithEllipsis(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // With `length` 3, "ab" and an emoji would keep half the pair, so the cut falls at 2.
    const qsizetype cut = length > 0 && text.at(length - 1).isHighSurrogate() ? length - 1 : length;
    return text.left(cut) + QChar(0x2026);
}

QString shownText(const QString& typed)
{
    QString shown = cutWithEllipsis(typed, kLongestShownText);
    if (std::any_of(shown.begin(), shown.end(), isBidiControl))
        shown.removeIf(isBidiControl);
    return shown;
}

} // namespace tallimor

#include "core/shown_text.h"

#include <algorithm>

namespace tallimor {

namespace {

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString cutToShownLength(const QString& typed)
{
    if (typed.size() <= kLongestShownText)
        return typed;
    qsizetype cut = kLongestShownText;
    if (typed.at(cut - 1).isHighSurrogate())
        --cut;
    return typed.left(cut) + QChar(0x2026);
}

} // namespace

QString shownText(const QString& typed)
{
    QString shown = cutToShownLength(typed);
    if (std::any_of(shown.begin(), shown.end(), isBidiControl))
        shown.removeIf(isBidiControl);
    return shown;
}

} // namespace tallimor

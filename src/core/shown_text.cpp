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

QString shownText(const QString& typed)
{
    if (std::none_of(typed.begin(), typed.end(), isBidiControl))
        return typed;
    QString shown = typed;
    shown.removeIf(isBidiControl);
    return shown;
}

} // namespace tallimor

#pragma once
#include <QString>

namespace tallimor {

// Text a person or a file typed, made safe to show on screen or print: without the bidi
// embedding, override and isolate controls (U+202A–U+202E, U+2066–U+2069), so a name cannot
// reverse its own letters, nor the text printed after it.
// Text longer than any field takes (a file written before texts had bounds) is cut there
// with an ellipsis, so no page lays out megabytes.
inline constexpr qsizetype kLongestShownText = 6000;
QString shownText(const QString& typed);
// `text` as it is when it has at most `length` characters; otherwise its first `length`
// (one fewer where that would split a surrogate pair) and an ellipsis.
QString cutWithEllipsis(const QString& text, qsizetype length);

} // namespace tallimor

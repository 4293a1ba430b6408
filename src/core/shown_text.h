#pragma once
#include <QString>

namespace tallimor {

// Text a person or a file typed, made safe to show on screen or print: without the bidi
// embedding, override and isolate controls (U+202A–U+202E, U+2066–U+2069), so a name cannot
// reverse its own letters, nor the text printed after it.
QString shownText(const QString& typed);

} // namespace tallimor

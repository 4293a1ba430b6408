#pragma once
#include <QFont>

namespace tallimor {

// The Material 3 type scale, in logical pixels, on the application font.
enum class TextRole {
    HeadlineSmall, // 24
    TitleLarge,    // 22
    TitleMedium,   // 16, medium
    TitleSmall,    // 14, medium
    BodyLarge,     // 16
    BodyMedium,    // 14
    BodySmall,     // 12
    LabelLarge,    // 14, medium
    LabelMedium,   // 12, medium
    LabelSmall,    // 11, medium
};

QFont textFont(TextRole role);
// The same with another weight (QFont::Bold for figures that must stand out).
QFont textFont(TextRole role, QFont::Weight weight);

} // namespace tallimor

#pragma once
#include <QString>

namespace tallimor {

struct TallimorTheme;

// The one application style sheet: Fusion underneath, Material 3 shapes and colours on top.
QString buildStyleSheet(const TallimorTheme& theme);

} // namespace tallimor

#pragma once
#include <QString>

class QTemporaryDir;

namespace tallimor {

struct ColorScheme;

// Style sheets draw a combo box's or spin box's arrows only from image files, so the theme
// paints its own in the scheme's colours into `folder` and answers the rules that use them.
QString inputArrowRules(const ColorScheme& scheme, const QTemporaryDir& folder);

} // namespace tallimor

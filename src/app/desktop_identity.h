#pragma once
#include <QString>

namespace tallimor {

// The one name the launcher, the software centre and the window share: the desktop file,
// the metainfo and the icon are installed under it.
inline constexpr auto kDesktopId = "app.tallimor.Tallimor";

// Gives every window the program's icon (the installed theme icon, or the built-in logo when
// run from the build folder) and ties the windows to the desktop file (the Wayland app id).
void applyDesktopIdentity();

} // namespace tallimor

#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// Every route of the program: the session's and each area's, each area declaring its own in
// features/<area>/<area>_routes.cpp. A new area adds its list here.
AreaRoutes appRoutes();

} // namespace tallimor

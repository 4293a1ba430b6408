#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// The account screen ("/settings").
AreaRoutes accountRoutes();

} // namespace tallimor

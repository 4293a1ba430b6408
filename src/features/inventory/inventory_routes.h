#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// "/inventory" and the item pages below it.
AreaRoutes inventoryRoutes();

} // namespace tallimor

#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// "/customers" and the customer pages below it.
AreaRoutes customerRoutes();

} // namespace tallimor

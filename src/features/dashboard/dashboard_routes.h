#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// "/dashboard", the first page of the shell.
AreaRoutes dashboardRoutes();

} // namespace tallimor

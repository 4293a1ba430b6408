#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// The list, record-sale and detail screens of the Sales area.
AreaRoutes saleRoutes();

} // namespace tallimor

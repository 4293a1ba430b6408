#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// The list, check-out, detail and return screens of the Rentals area.
AreaRoutes rentalRoutes();

} // namespace tallimor

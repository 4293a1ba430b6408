#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// The reservations' list, editor (new, edit, and new from an item's page) and detail; the
// pickup is the Rentals area's check-out.
AreaRoutes reservationRoutes();

} // namespace tallimor

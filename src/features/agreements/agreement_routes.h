#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// The agreement templates ("/settings/agreements") and a rental's agreement, signed on
// screen ("/rentals/:id/agreement").
AreaRoutes agreementRoutes();

} // namespace tallimor

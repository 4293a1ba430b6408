#pragma once
#include "navigation/area_routes.h"

namespace tallimor {

// The Invoices area: the list and an invoice's page.
AreaRoutes invoiceRoutes();

} // namespace tallimor

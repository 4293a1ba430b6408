/*
 * Joins the areas' route lists into one, in the order they are named here and keeping each list's
 * own order. Nothing is sorted or checked for duplicates.
 */
#include "app/app_routes.h"

#include "app/session_routes.h"
#include "features/account/account_routes.h"
#include "features/agreements/agreement_routes.h"
#include "features/customers/customer_routes.h"
#include "features/dashboard/dashboard_routes.h"
#include "features/inventory/inventory_routes.h"
#include "features/invoices/invoice_routes.h"
#include "features/rentals/rental_routes.h"
#include "features/reservations/reservation_routes.h"
#include "features/sales/sale_routes.h"

#include <algorithm>
#include <iterator>

namespace tallimor {

AreaRoutes appRoutes()
{
    AreaRoutes routes;
    // The elements of a braced list are const, so area is a copy, which lets its routes be moved
    // out.
    for (AreaRoutes area : {dashboardRoutes(), inventoryRoutes(), rentalRoutes(), reservationRoutes(), agreementRoutes(), saleRoutes(),
                            customerRoutes(), invoiceRoutes(), sessionRoutes(), accountRoutes()})
        std::move(area.begin(), area.end(), std::back_inserter(routes));
    return routes;
}

} // namespace tallimor

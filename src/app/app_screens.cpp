/*
 * Gathers the screen factories of the session and the areas into one map keyed by route pattern.
 * It starts from the session's map and adds each area's in turn, giving all of them the same
 * container.
 */
#include "app/app_screens.h"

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

namespace tallimor {
namespace {

// Inserting a key that is already there replaces its value, so if two areas name the same pattern,
// the one merged later wins.
void merge(ScreenFactories& into, const ScreenFactories& area)
{
    for (auto screen = area.cbegin(); screen != area.cend(); ++screen)
        into.insert(screen.key(), screen.value());
}

} // namespace

ScreenFactories appScreens(ProviderContainer& container)
{
    ScreenFactories screens = sessionScreens(container);
    merge(screens, dashboardScreens(container));
    merge(screens, inventoryScreens(container));
    merge(screens, customerScreens(container));
    merge(screens, rentalScreens(container));
    merge(screens, reservationScreens(container));
    merge(screens, invoiceScreens(container));
    merge(screens, saleScreens(container));
    merge(screens, accountScreens(container));
    merge(screens, agreementScreens(container));
    return screens;
}

} // namespace tallimor

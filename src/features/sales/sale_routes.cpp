/*
 * Maps the three sale paths to factories that create a new screen on each call.
 */
#include "features/sales/sale_routes.h"

#include "features/common/route_parameters.h"
#include "features/sales/sale_create_screen.h"
#include "features/sales/sale_detail_screen.h"
#include "features/sales/sale_list_screen.h"

namespace tallimor {

ScreenFactories saleScreens(ProviderContainer& container)
{
    // Copied into lambdas that run later, so the container must outlive them. Note that /sales/new
    // also fits the pattern /sales/:id.
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/sales"), [c](const RouteMatch&) -> QWidget* { return new SaleListScreen(*c); }},
        {QStringLiteral("/sales/new"), [c](const RouteMatch&) -> QWidget* { return new SaleCreateScreen(*c); }},
        {QStringLiteral("/sales/:id"),
         [c](const RouteMatch& match) -> QWidget* { return new SaleDetailScreen(*c, recordId(match)); }},
    };
}

} // namespace tallimor

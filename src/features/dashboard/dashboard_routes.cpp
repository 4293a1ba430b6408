/*
 * Maps "/dashboard" to a function building the screen; the container must outlive the returned
 * factories, which keep its pointer.
 */
#include "features/dashboard/dashboard_routes.h"

#include "features/dashboard/dashboard_screen.h"

namespace tallimor {

ScreenFactories dashboardScreens(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/dashboard"), [c](const RouteMatch&) -> QWidget* { return new DashboardScreen(*c); }},
    };
}

} // namespace tallimor

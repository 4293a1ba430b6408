/*
 * Registers the single dashboard path, which builds a DashboardScreen within the dashboard branch
 * of the navigation.
 */
#include "features/dashboard/dashboard_routes.h"

#include "features/kit/screen_of.h"
#include "features/dashboard/dashboard_screen.h"

namespace tallimor {

AreaRoutes dashboardRoutes()
{
    return {
        {QStringLiteral("/dashboard"), QStringLiteral("Dashboard"), kDashboardBranch, &screenOf<DashboardScreen>},
    };
}

} // namespace tallimor

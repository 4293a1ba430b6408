#pragma once
#include "navigation/route_table.h"

#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace tallimor {

class ProviderContainer;

// The shell's branches, numbered as its destinations stand.
enum ShellBranch : int {
    kDashboardBranch,
    kInventoryBranch,
    kRentalsBranch,
    kSalesBranch,
    kCustomersBranch,
    kInvoicesBranch,
};

// A route as its area declares it, next to the screen it shows, so the two cannot drift
// apart. Add a route by adding a line to its area's list (features/<area>/<area>_routes.cpp);
// a new area also adds its list to appRoutes().
struct AreaRoute {
    QString pattern;     // "/rentals/:id/return"
    QString title;       // what its placeholder page shows in tests of the navigation alone
    int navigator = kRootNavigator;
    std::function<QWidget*(ProviderContainer&, const RouteMatch&)> screen;
    bool replacesAll = false; // see Route
};
using AreaRoutes = std::vector<AreaRoute>;

// The table whose routes build their screens over `container`, which must outlive it.
RouteTable routeTableOf(const AreaRoutes& routes, ProviderContainer& container);
// The same routes showing placeholder pages with their titles, for tests of the navigation
// alone.
RouteTable placeholderTableOf(const AreaRoutes& routes);

// What would show a placeholder or never show at all: a route without a screen, a pattern
// declared twice. Empty when every route has its one screen.
QStringList routeProblems(const AreaRoutes& routes);

} // namespace tallimor

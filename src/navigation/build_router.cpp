/*
 * Lists the program's routes as pattern, title and navigator, then gives them builders from the
 * caller's map. A pattern absent from the map keeps an empty builder and shows a placeholder page,
 * except for the splash route, which has a default. The finished table goes into a Router, which
 * navigates as soon as it is constructed.
 */
#include "navigation/build_router.h"

#include "navigation/splash.h"

namespace tallimor {
namespace {

// The values 0 to 5 serve as navigator numbers and as indexes of the shell's branch stacks, so
// their order must match HomeShell::destinations().
enum Branch { Dashboard, Inventory, Rentals, Sales, Customers, Invoices };

Route route(const QString& pattern, const QString& title, int navigator, bool replacesAll = false)
{
    return Route{pattern, title, navigator, {}, replacesAll};
}

} // namespace

RouteTable buildRouteTable(const ScreenFactories& screens)
{
    // The navigator decides where a page lands: "/rentals/:id" stacks up in the Rentals branch,
    // while "/rentals/:id/return" covers the shell. "/rentals" is the first page of its branch
    // because it has fewer segments than "/rentals/reservations". The table prefers literal
    // segments, so "/rentals/checkout" is not taken for a rental whose id is "checkout".
    std::vector<Route> routes{
        route(QStringLiteral("/dashboard"), QStringLiteral("Dashboard"), Dashboard),
        route(QStringLiteral("/inventory"), QStringLiteral("Inventory"), Inventory),
        route(QStringLiteral("/inventory/new"), QStringLiteral("New item"), kRootNavigator),
        route(QStringLiteral("/inventory/:id"), QStringLiteral("Item"), Inventory),
        route(QStringLiteral("/inventory/:id/edit"), QStringLiteral("Edit item"), kRootNavigator),
        route(QStringLiteral("/inventory/:id/reserve"), QStringLiteral("New reservation"), kRootNavigator),
        route(QStringLiteral("/rentals"), QStringLiteral("Rentals"), Rentals),
        route(QStringLiteral("/rentals/checkout"), QStringLiteral("New rental"), kRootNavigator),
        route(QStringLiteral("/rentals/reservations"), QStringLiteral("Reservations"), Rentals),
        route(QStringLiteral("/rentals/reservations/new"), QStringLiteral("New reservation"), kRootNavigator),
        route(QStringLiteral("/rentals/reservations/:id"), QStringLiteral("Reservation"), Rentals),
        route(QStringLiteral("/rentals/reservations/:id/edit"), QStringLiteral("Edit reservation"), kRootNavigator),
        route(QStringLiteral("/rentals/reservations/:id/checkout"), QStringLiteral("Check out reservation"),
              kRootNavigator),
        route(QStringLiteral("/rentals/:id"), QStringLiteral("Rental"), Rentals),
        route(QStringLiteral("/rentals/:id/return"), QStringLiteral("Process return"), kRootNavigator),
        route(QStringLiteral("/rentals/:id/agreement"), QStringLiteral("Rental agreement"), kRootNavigator),
        route(QStringLiteral("/sales"), QStringLiteral("Sales"), Sales),
        route(QStringLiteral("/sales/new"), QStringLiteral("Record sale"), kRootNavigator),
        route(QStringLiteral("/sales/:id"), QStringLiteral("Sale"), Sales),
        route(QStringLiteral("/customers"), QStringLiteral("Customers"), Customers),
        route(QStringLiteral("/customers/new"), QStringLiteral("New customer"), kRootNavigator),
        route(QStringLiteral("/customers/:id"), QStringLiteral("Customer"), Customers),
        route(QStringLiteral("/customers/:id/edit"), QStringLiteral("Edit customer"), kRootNavigator),
        route(QStringLiteral("/invoices"), QStringLiteral("Invoices"), Invoices),
        route(QStringLiteral("/invoices/:id"), QStringLiteral("Invoice"), Invoices),
        route(QStringLiteral("/splash"), QString(), kRootNavigator, true),
        route(QStringLiteral("/offline"), QStringLiteral("Can't reach Tallimor"), kRootNavigator, true),
        route(QStringLiteral("/login"), QStringLiteral("Sign in to Tallimor"), kRootNavigator, true),
        route(QStringLiteral("/settings"), QStringLiteral("Account"), kRootNavigator),
        route(QStringLiteral("/settings/agreements"), QStringLiteral("Agreement templates"), kRootNavigator),
    };
    for (Route& each : routes) {
        // The default comes before the lookup, so that an entry for "/splash" in `screens`
        // replaces it.
        if (each.pattern == QStringLiteral("/splash"))
            each.build = [](const RouteMatch&) -> QWidget* { return new Splash; };
        // The key is the pattern as written above, "/rentals/:id" and not "/rentals/r1"; an entry
        // that equals no pattern has no effect.
        if (const auto screen = screens.constFind(each.pattern); screen != screens.constEnd())
            each.build = *screen;
    }
    return RouteTable(std::move(routes));
}

// The Router constructor makes its first navigation, so `status` is called before this returns and
// must be ready to answer.
Router* buildRouter(Router::StatusReader status, Watchable* refreshSignal, const ScreenFactories& screens,
                    QObject* parent)
{
    return new Router(buildRouteTable(screens), std::move(status), refreshSignal, parent);
}

} // namespace tallimor

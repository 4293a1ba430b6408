/*
 * Builds two route tables from one screenless copy of the declared routes, so the real table and
 * the placeholder one agree in patterns, titles and navigators, and reports routes that lack a
 * screen or repeat a pattern.
 */
#include "navigation/area_routes.h"

#include <QSet>

namespace tallimor {
namespace {

std::vector<Route> withoutScreens(const AreaRoutes& routes)
{
    std::vector<Route> table;
    table.reserve(routes.size());
    for (const AreaRoute& route : routes)
        table.push_back(Route{route.pattern, route.title, route.navigator, {}, route.replacesAll});
    return table;
}

} // namespace

RouteTable routeTableOf(const AreaRoutes& routes, ProviderContainer& container)
{
    std::vector<Route> table = withoutScreens(routes);
    for (size_t i = 0; i < routes.size(); ++i) {
        // Index i names the same route in both vectors. The lambda copies the screen function, so
        // `routes` may go away, but refers to the container.
        if (const auto& screen = routes[i].screen)
            table[i].build = [screen, &container](const RouteMatch& match) { return screen(container, match); };
    }
    return RouteTable(std::move(table));
}

RouteTable placeholderTableOf(const AreaRoutes& routes) { return RouteTable(withoutScreens(routes)); }

QStringList routeProblems(const AreaRoutes& routes)
{
    QStringList problems;
    QSet<QString> seen;
    for (const AreaRoute& route : routes) {
        if (!route.screen)
            problems << QStringLiteral("%1 has no screen").arg(route.pattern);
        // A pattern declared three times is reported twice.
        if (seen.contains(route.pattern))
            problems << QStringLiteral("%1 is declared twice").arg(route.pattern);
        seen.insert(route.pattern);
    }
    return problems;
}

} // namespace tallimor

/*
 * Checks how a location becomes a route and whether the program's route list is complete. Tables
 * come from appRoutes() through placeholderTableOf(), or are written out in the test. match() then
 * gives the route with its parameters, pagesFor() the pages stacked up to that match, and
 * branchRoot() the place where a branch starts. The AreaRoutes tests work on the declarations
 * instead, where routeProblems() has to name what is missing or declared twice.
 */
#include "app/app_routes.h"
#include "navigation/route_table.h"

#include <gtest/gtest.h>

using namespace tallimor;

TEST(RouteTable, MatchesLocationsToRoutesAndParameters)
{
    const RouteTable table = placeholderTableOf(appRoutes());
    struct Case {
        const char* location;
        const char* pattern; // nullptr: no route
        const char* id;
        // Either the number of the branch that shows the page, 0 to 5, or kRootNavigator for a
        // page outside the branches.
        int navigator;
    };
    const Case cases[] = {
        {"/dashboard", "/dashboard", "", 0},
        {"/inventory", "/inventory", "", 1},
        // Literal children before :id.
        {"/inventory/new", "/inventory/new", "", kRootNavigator},
        {"/rentals/checkout", "/rentals/checkout", "", kRootNavigator},
        {"/sales/new", "/sales/new", "", kRootNavigator},
        {"/customers/new", "/customers/new", "", kRootNavigator},
        {"/inventory/a1", "/inventory/:id", "a1", 1},
        {"/inventory/a1/edit", "/inventory/:id/edit", "a1", kRootNavigator},
        {"/rentals/r1", "/rentals/:id", "r1", 2},
        {"/rentals/r1/return", "/rentals/:id/return", "r1", kRootNavigator},
        {"/rentals/r1/agreement", "/rentals/:id/agreement", "r1", kRootNavigator},
        // The reservations live under the rentals: their literal beats a rental's id.
        {"/rentals/reservations", "/rentals/reservations", "", 2},
        {"/rentals/reservations/new", "/rentals/reservations/new", "", kRootNavigator},
        {"/rentals/reservations/b7", "/rentals/reservations/:id", "b7", 2},
        {"/rentals/reservations/b7/edit", "/rentals/reservations/:id/edit", "b7", kRootNavigator},
        {"/rentals/reservations/b7/checkout", "/rentals/reservations/:id/checkout", "b7", kRootNavigator},
        {"/inventory/a1/reserve", "/inventory/:id/reserve", "a1", kRootNavigator},
        {"/sales/s1", "/sales/:id", "s1", 3},
        {"/customers/123", "/customers/:id", "123", 4},
        {"/customers/123/edit", "/customers/:id/edit", "123", kRootNavigator},
        {"/invoices/i9", "/invoices/:id", "i9", 5},
        {"/settings", "/settings", "", kRootNavigator},
        {"/settings/agreements", "/settings/agreements", "", kRootNavigator},
        {"/login", "/login", "", kRootNavigator},
        // Unknown.
        {"/", nullptr, "", 0},
        {"", nullptr, "", 0},
        {"dashboard", nullptr, "", 0},
        {"/nowhere", nullptr, "", 0},
        {"/rentals/", nullptr, "", 0},
        {"/rentals//return", nullptr, "", 0},
        {"/rentals/r1/unknown", nullptr, "", 0},
        {"/settings/other", nullptr, "", 0},
        {"/Dashboard", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<RouteMatch> match = table.match(QString::fromLatin1(c.location));
        // These rows show how strict the match is. "/rentals/" and "/rentals//return" contain an
        // empty segment, which must not pass as an id; "/Dashboard" differs only in case, and
        // "dashboard" lacks its leading slash.
        if (!c.pattern) {
            EXPECT_FALSE(match) << c.location;
            continue;
        }
        // The match is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(match) << c.location;
        EXPECT_EQ(match->route->pattern, QString::fromLatin1(c.pattern)) << c.location;
        EXPECT_EQ(match->location, QString::fromLatin1(c.location));
        // Patterns without :id expect an empty string, so id() can be asked of these matches too.
        EXPECT_EQ(match->id(), QString::fromLatin1(c.id)) << c.location;
        EXPECT_EQ(match->route->navigator, c.navigator) << c.location;
    }
}

TEST(RouteTable, LiteralSegmentsWinWhereverTheyStand)
{
    // A table listing the parameter routes first still prefers the literal one.
    const RouteTable table({
        Route{QStringLiteral("/a/:id/:part"), {}, kRootNavigator, {}, false},
        Route{QStringLiteral("/a/:id/edit"), {}, kRootNavigator, {}, false},
        Route{QStringLiteral("/a/:id"), {}, kRootNavigator, {}, false},
        Route{QStringLiteral("/a/new"), {}, kRootNavigator, {}, false},
    });
    EXPECT_EQ(table.match(QStringLiteral("/a/new"))->route->pattern, QStringLiteral("/a/new"));
    EXPECT_EQ(table.match(QStringLiteral("/a/x"))->route->pattern, QStringLiteral("/a/:id"));
    // Both routes with three segments fit /a/x/edit. The one ending in the literal wins although
    // it is listed second.
    EXPECT_EQ(table.match(QStringLiteral("/a/x/edit"))->route->pattern, QStringLiteral("/a/:id/edit"));
    // No literal fits "notes", so the route with two parameters takes it, and each value is found
    // under its own name.
    const std::optional<RouteMatch> both = table.match(QStringLiteral("/a/x/notes"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->parameter(QStringLiteral("id")), QStringLiteral("x"));
    EXPECT_EQ(both->parameter(QStringLiteral("part")), QStringLiteral("notes"));
}

TEST(RouteTable, PagesOfALocationStackUpItsParentRoutes)
{
    const RouteTable table = placeholderTableOf(appRoutes());
    // Writes each page as its location, a space and its id, so a page without an id ends in a
    // space, as in "/rentals ". The match is dereferenced unasked, so the location must have a
    // route.
    const auto locations = [&](const char* location) {
        QStringList result;
        for (const RouteMatch& page : table.pagesFor(*table.match(QString::fromLatin1(location))))
            result.append(page.location + QLatin1Char(' ') + page.id());
        return result;
    };
    // The first page of the branch comes first and the wanted page last. The parent /rentals/r1
    // takes its id from the same location.
    EXPECT_EQ(locations("/rentals/r1/return"),
              (QStringList{"/rentals ", "/rentals/r1 r1", "/rentals/r1/return r1"}));
    // /customers/:id would fit /customers/new as well, but it stands beside that route, not above
    // it, so it adds no page.
    EXPECT_EQ(locations("/customers/new"), (QStringList{"/customers ", "/customers/new "}));
    EXPECT_EQ(locations("/settings/agreements"), (QStringList{"/settings ", "/settings/agreements "}));
    EXPECT_EQ(locations("/dashboard"), (QStringList{"/dashboard "}));
}

TEST(RouteTable, EachBranchStartsAtItsListPage)
{
    const RouteTable table = placeholderTableOf(appRoutes());
    ASSERT_EQ(table.branchCount(), 6);
    const QStringList roots{"/dashboard", "/inventory", "/rentals", "/sales", "/customers", "/invoices"};
    for (int branch = 0; branch < 6; ++branch)
        EXPECT_EQ(table.branchRoot(branch), roots[branch]);
    // The branches are numbered 0 to 5, so 6 is the first number without one and gives an empty
    // string.
    EXPECT_EQ(table.branchRoot(6), QString());
}

TEST(AreaRoutes, EveryRouteOfTheProgramHasItsOneScreen)
{
    const QStringList problems = routeProblems(appRoutes());
    // Joined into the message, so a failure names the routes at fault.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
}

TEST(AreaRoutes, ARouteWithoutAScreenOrAPatternDeclaredTwiceIsNamed)
{
    // Returns no widget, and the first case below still has no problems: what counts is that a
    // screen function is set.
    const auto screen = [](ProviderContainer&, const RouteMatch&) -> QWidget* { return nullptr; };
    const auto declared = [&](const char* pattern, bool withScreen) {
        AreaRoute route{QString::fromLatin1(pattern), {}, kRootNavigator, {}};
        if (withScreen)
            route.screen = screen;
        return route;
    };
    const struct {
        AreaRoutes routes;
        QStringList problems;
    } cases[] = {
        {{declared("/a", true), declared("/a/:id", true)}, {}},
        {{declared("/a", true), declared("/a/:id", false)}, {"/a/:id has no screen"}},
        {{declared("/a", true), declared("/b", true), declared("/a", true)}, {"/a is declared twice"}},
        {{declared("/a", false), declared("/a", false)}, {"/a has no screen", "/a has no screen", "/a is declared twice"}},
    };
    // The lists are compared as joined text, so their order counts. Two declarations of /a without
    // a screen give "no screen" once for each, then "declared twice" a single time.
    for (const auto& c : cases)
        EXPECT_EQ(routeProblems(c.routes).join(QStringLiteral("; ")).toStdString(),
                  c.problems.join(QStringLiteral("; ")).toStdString());
}

#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tallimor {

struct Route;

// One location matched against the table: the route, and the values of its `:name` segments.
struct RouteMatch {
    const Route* route = nullptr;
    QString location;
    QHash<QString, QString> parameters;

    QString parameter(const QString& name) const { return parameters.value(name); }
    // The `:id` segment, which every parameterised route of the program uses.
    QString id() const { return parameter(QStringLiteral("id")); }
};

// Builds the page of a route; the router owns the page from then on.
using ScreenFactory = std::function<QWidget*(const RouteMatch&)>;

// Full-screen pages above everything; branches of the shell are numbered 0, 1, ….
inline constexpr int kRootNavigator = -1;

struct Route {
    QString pattern;       // "/rentals/:id/return"
    QString title;         // what a placeholder page shows until the screen exists
    int navigator = kRootNavigator;
    ScreenFactory build;   // empty: a placeholder page with the title
    // Showing this page drops every other page, the shell and its branches included (the
    // pages that follow the session: splash, login, offline).
    bool replacesAll = false;
};

// The route table as data. A location is matched segment by segment; where a literal
// segment ("new", "checkout") and a parameter both fit, the literal wins. A location that
// matches no route (also "/" and paths with empty segments) has no match: the router stays
// where it is.
class RouteTable {
public:
    explicit RouteTable(std::vector<Route> routes);

    std::optional<RouteMatch> match(const QString& location) const;
    // The pages that showing `match` stacks up, outermost first: the routes whose patterns
    // are leading parts of its pattern, then itself. "/rentals/r1/return" gives "/rentals",
    // "/rentals/r1" and "/rentals/r1/return".
    QList<RouteMatch> pagesFor(const RouteMatch& match) const;

    // One more than the highest branch any route names.
    int branchCount() const { return m_branchCount; }
    // The location of a branch's first page: its route without parameters and with the
    // fewest segments ("/rentals" for branch 2).
    QString branchRoot(int branch) const;

    const std::vector<Route>& routes() const { return m_routes; }

private:
    const Route* byPattern(const QString& pattern) const;

    std::vector<Route> m_routes;
    std::vector<QStringList> m_segments; // per route, its pattern split at "/"
    int m_branchCount = 0;
};

} // namespace tallimor

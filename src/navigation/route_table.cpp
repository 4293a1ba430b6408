/*
 * Matches locations against patterns that the constructor splits once, then derives from a match
 * the pages it stacks up. The split patterns run parallel to the routes, so one index serves both
 * lists. Matches hold pointers into the table's routes, so the table must outlive them.
 */
#include "navigation/route_table.h"

namespace tallimor {
namespace {

bool isParameter(const QString& segment) { return segment.startsWith(QLatin1Char(':')); }

// "/rentals/r1" → ["rentals", "r1"]; no leading slash or an empty segment → none.
std::optional<QStringList> splitLocation(const QString& location)
{
    if (!location.startsWith(QLatin1Char('/')) || location.size() < 2)
        return std::nullopt;
    const QStringList segments = location.mid(1).split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment.isEmpty())
            return std::nullopt;
    }
    return segments;
}

// Literal segments before parameters: the earlier a route has a literal where another has a
// parameter, the better it fits.
bool fitsBetter(const QStringList& candidate, const QStringList& best)
{
    // Both lists must be equally long, which match() ensures by comparing sizes first.
    // "/rentals/new" beats "/rentals/:id" at index 1. Without a difference the answer is false, so
    // the route listed first stays.
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        const bool literal = !isParameter(candidate[i]);
        const bool bestLiteral = !isParameter(best[i]);
        if (literal != bestLiteral)
            return literal;
    }
    return false;
}

} // namespace

RouteTable::RouteTable(std::vector<Route> routes)
    : m_routes(std::move(routes))
{
    m_segments.reserve(m_routes.size());
    for (const Route& route : m_routes) {
        m_segments.push_back(route.pattern.mid(1).split(QLatin1Char('/')));
        // A full-screen route counts as -1 + 1 = 0, so it adds no branch; a highest navigator of 2
        // gives 3 branches.
        m_branchCount = std::max(m_branchCount, route.navigator + 1);
    }
}

std::optional<RouteMatch> RouteTable::match(const QString& location) const
{
    const std::optional<QStringList> segments = splitLocation(location);
    if (!segments)
        return std::nullopt;
    std::optional<size_t> best;
    for (size_t r = 0; r < m_routes.size(); ++r) {
        const QStringList& pattern = m_segments[r];
        if (pattern.size() != segments->size())
            continue;
        bool fits = true;
        for (qsizetype i = 0; i < pattern.size() && fits; ++i)
            fits = isParameter(pattern[i]) || pattern[i] == (*segments)[i];
        if (fits && (!best || fitsBetter(pattern, m_segments[*best])))
            best = r;
    }
    if (!best)
        return std::nullopt;

    RouteMatch result{&m_routes[*best], location, {}};
    const QStringList& pattern = m_segments[*best];
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // The key drops its colon: ":id" against "r1" is stored as "id" with the value "r1".
        if (isParameter(pattern[i]))
            result.parameters.insert(pattern[i].mid(1), (*segments)[i]);
    }
    return result;
}

QList<RouteMatch> RouteTable::pagesFor(const RouteMatch& match) const
{
    const QStringList pattern = match.route->pattern.mid(1).split(QLatin1Char('/'));
    const QStringList segments = match.location.mid(1).split(QLatin1Char('/'));
    QList<RouteMatch> pages;
    // Stops short of the full length because the match itself is appended last. A leading part
    // without a route is skipped. Ancestors are found by pattern text, so "/rentals/:id/return"
    // finds "/rentals/:id" but not the same route with another parameter name.
    for (qsizetype length = 1; length < pattern.size(); ++length) {
        const Route* ancestor = byPattern(QLatin1Char('/') + pattern.first(length).join(QLatin1Char('/')));
        if (!ancestor)
            continue;
        RouteMatch page{ancestor, QLatin1Char('/') + segments.first(length).join(QLatin1Char('/')), {}};
        for (qsizetype i = 0; i < length; ++i) {
            if (isParameter(pattern[i]))
                page.parameters.insert(pattern[i].mid(1), segments[i]);
        }
        pages.append(page);
    }
    pages.append(match);
    return pages;
}

QString RouteTable::branchRoot(int branch) const
{
    const Route* root = nullptr;
    qsizetype rootLength = 0;
    for (size_t r = 0; r < m_routes.size(); ++r) {
        if (m_routes[r].navigator != branch || m_routes[r].pattern.contains(QLatin1Char(':')))
            continue;
        // The strict comparison lets the route listed first win a tie. A branch with no
        // parameterless route gets an empty string, which match() turns into no match.
        if (!root || m_segments[r].size() < rootLength) {
            root = &m_routes[r];
            rootLength = m_segments[r].size();
        }
    }
    return root ? root->pattern : QString();
}

const Route* RouteTable::byPattern(const QString& pattern) const
{
    for (const Route& route : m_routes) {
        if (route.pattern == pattern)
            return &route;
    }
    return nullptr;
}

} // namespace tallimor

/*
 * Turns route patterns into a list of pages to picture, each with a concrete location, a session
 * and a stem for its file names. plannedShots fills a route's parameter from a table of demo ids,
 * then looks for a session under which the location is not redirected; extraShots adds further
 * records on chosen patterns and takes the signed-in session as given. Both keep the order of the
 * routes, leave out what they cannot fill and append the reason to the caller's `problems`, which
 * they never clear.
 */
#include "route_shots.h"

#include "navigation/route_table.h"


namespace tallimor::screens {
namespace {

// The signed-in session first: the business routes are what the pictures are for. The
// session routes each show under one of the others.
constexpr SessionStatus kSessions[] = {SessionStatus::signedIn, SessionStatus::signedOut, SessionStatus::error,
                                       SessionStatus::loading};

} // namespace

QString fileStem(const QString& pattern)
{
    QStringList parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString& part : parts) {
        if (part.startsWith(QLatin1Char(':')))
            part.remove(0, 1);
    }
    return parts.join(QLatin1Char('-'));
}

QString fileName(const QString& stem, bool pushed, bool dark, int width, int height)
{
    // The mark for a pushed page sits between stem and theme and is empty otherwise, so the two
    // kinds get different names at the same theme and size.
    return QStringLiteral("%1%2_%3_%4x%5.png")
        .arg(stem, pushed ? QStringLiteral("_pushed") : QString(), dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(width)
        .arg(height);
}

QList<Shot> plannedShots(const std::vector<Route>& routes, const QHash<QString, QString>& idsByArea, QStringList& problems)
{
    QList<Shot> shots;
    for (const Route& route : routes) {
        QStringList segments = route.pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // The literal segments before the id name its area: "rentals/reservations" has its
        // own record, else the first segment's ("rentals") serves.
        const qsizetype idAt = segments.indexOf(QStringLiteral(":id"));
        // With ":id" at index 1, or absent (-1), nothing nested is looked up and the first segment
        // decides. "/rentals/reservations/:id" has it at 2, so "rentals/reservations" is tried
        // first.
        const QString nested = idAt > 1 ? segments.first(idAt).join(QLatin1Char('/')) : QString();
        const QString area = idsByArea.contains(nested) ? nested : segments.value(0);
        bool filled = true;
        for (QString& segment : segments) {
            if (!segment.startsWith(QLatin1Char(':')))
                continue;
            // Only ":id" has records to draw on, so a route with any other parameter ends up in
            // `problems`.
            const QString id = segment == QStringLiteral(":id") ? idsByArea.value(area) : QString();
            if (id.isEmpty()) {
                problems << QStringLiteral("%1: no demo record fills %2").arg(route.pattern, segment);
                filled = false;
                break;
            }
            segment = id;
        }
        if (!filled)
            continue;
        Shot shot{route.pattern, QLatin1Char('/') + segments.join(QLatin1Char('/')), fileStem(route.pattern)};
        bool shows = false;
        for (const SessionStatus session : kSessions) {
            // A location that redirect() returns unchanged is one the session may stay on; the
            // first such session in kSessions wins.
            if (redirect(session, shot.location) == shot.location) {
                shot.session = session;
                shows = true;
                break;
            }
        }
        if (!shows) {
            problems << QStringLiteral("%1: no session shows it").arg(route.pattern);
            continue;
        }
        shots << shot;
    }
    return shots;
}

QList<Shot> extraShots(const std::vector<Route>& routes, const QHash<QString, QList<ExtraRecord>>& extras,
                       QStringList& problems)
{
    QList<Shot> shots;
    for (const Route& route : routes) {
        const auto records = extras.constFind(route.pattern);
        if (records == extras.constEnd())
            continue;
        for (const ExtraRecord& record : *records) {
            if (record.id.isEmpty()) {
                problems << QStringLiteral("%1: no demo record is %2").arg(route.pattern, record.label);
                continue;
            }
            QString location = route.pattern;
            location.replace(QStringLiteral(":id"), record.id);
            shots << Shot{route.pattern, location, fileStem(route.pattern) + QLatin1Char('-') + record.label,
                          SessionStatus::signedIn};
        }
    }
    return shots;
}

} // namespace tallimor::screens

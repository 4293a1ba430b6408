#pragma once
#include "navigation/redirect.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tallimor {
struct Route;
}

namespace tallimor::screens {

// One route to picture: where to go, under which session, and the stem of its files.
struct Shot {
    QString pattern;   // "/rentals/:id"
    QString location;  // "/rentals/5b0c…", the parameters filled in
    QString stem;      // "rentals-id"
    SessionStatus session = SessionStatus::signedIn; // a session under which the route shows
};

// Every route of `routes`, in order, with each `:id` filled by the record that
// `idsByArea` holds for the route's literal segments before it ("rentals/reservations" → a
// reservation id) or, without such an entry, its first segment ("rentals" → a rental id). A route with a
// parameter no record fills is left out and named in `problems`.
QList<Shot> plannedShots(const std::vector<Route>& routes, const QHash<QString, QString>& idsByArea, QStringList& problems);

// A further record shown on a record's page ("/rentals/:id", "/rentals/:id/agreement"), in a
// state the main one is not in: its files are named with `label` ("rentals-id-cancelled").
struct ExtraRecord {
    QString label;
    QString id;
};
// The shots of `extras`, by route pattern: one per extra record of each pattern the routes
// hold.
QList<Shot> extraShots(const std::vector<Route>& routes, const QHash<QString, QList<ExtraRecord>>& extras,
                       QStringList& problems);

// "/inventory/:id/edit" → "inventory-id-edit".
QString fileStem(const QString& pattern);

// "inventory-id_pushed_dark_600x900.png".
QString fileName(const QString& stem, bool pushed, bool dark, int width, int height);

} // namespace tallimor::screens

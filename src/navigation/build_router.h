#pragma once
#include "navigation/route_table.h"
#include "navigation/router.h"

#include <QHash>

namespace tallimor {

class Watchable;

// Screens by route pattern ("/rentals/:id"); a route without one shows a placeholder page
// with its title. "/splash" is the Splash unless overridden.
using ScreenFactories = QHash<QString, ScreenFactory>;

// The program's route table: six shell branches (dashboard, inventory, rentals, sales,
// customers, invoices) and the full-screen pages.
RouteTable buildRouteTable(const ScreenFactories& screens = {});

// The router over that table, starting at "/dashboard" (redirected at once by `status`);
// `refreshSignal` is the counter the session bumps on every change.
Router* buildRouter(Router::StatusReader status, Watchable* refreshSignal, const ScreenFactories& screens = {},
                    QObject* parent = nullptr);

} // namespace tallimor

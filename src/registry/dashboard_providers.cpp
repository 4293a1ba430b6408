/*
 * Loads the dashboard's figures and its revenue chart as two separate database tasks, both renewed
 * by the refresh tick.
 */
#include "registry/dashboard_providers.h"

#include "registry/providers.h"
#include "data/repositories/dashboard_repository.h"
#include "data/repositories/kept_revenue.h"
#include "core/clock.h"

namespace tallimor {

DashboardProviders::DashboardProviders(Providers& shop)
    : dashboardProvider(shop.refreshTickProvider, [&shop] {
          return shop.onDatabase(shop.dashboardRepoProvider, [](DashboardRepository& repo) { return repo.load(); });
      }),
      revenueProvider(shop.refreshTickProvider, [&shop, kept = std::make_shared<KeptRevenue>()] {
          // The loader and its tasks share one kept object, so it lasts across refreshes and
          // outlives a running task.
          return shop.appDatabase().run([kept](AppDatabase& db) { return kept->read(db, Clock::now().date(), kRevenueChartMonths); });
      })
{
}

} // namespace tallimor

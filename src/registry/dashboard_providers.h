#pragma once
#include "data/models/composites.h"
#include "data/models/monthly_revenue.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// The dashboard's figures and its revenue chart.
// Reached through Providers::dashboard(); a screen includes only the areas it uses.
class DashboardProviders {
public:
    explicit DashboardProviders(Providers& shop);

    AsyncProvider<DashboardSnapshot> dashboardProvider;
    // Apart from the snapshot, so that the figures never wait for the year's payments.
    AsyncProvider<QList<MonthlyRevenue>> revenueProvider;
};

} // namespace tallimor

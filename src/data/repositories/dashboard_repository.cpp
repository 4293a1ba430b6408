#include "data/repositories/dashboard_repository.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/repository_support.h"

#include <algorithm>

namespace tallimor {

DashboardSnapshot DashboardRepository::load() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    DashboardSnapshot snapshot;
    snapshot.countsByStatus = m_inventory.countsByStatus();
    for (const qint64 count : std::as_const(snapshot.countsByStatus))
        snapshot.totalItems += count;

    QueryOptions active;
    active.where = QStringLiteral("status = 'active'");
    const QDateTime now = Clock::now();
    for (const Rental& rental : repo::records<Rental>(m_db, QStringLiteral("rentals"), active)) {
        // On its due day a rental is due today; from the next day on it is overdue.
        if (rental.isDueOn(now))
            snapshot.dueToday << rental;
        else if (rental.isOverdue())
            snapshot.overdue << rental;
    }
    std::stable_sort(snapshot.overdue.begin(), snapshot.overdue.end(),
                     [](const Rental& a, const Rental& b) { return a.dueDate < b.dueDate; });

    snapshot.unpaidCents = m_billing.unpaidTotalCents();
    return snapshot;
}

} // namespace tallimor

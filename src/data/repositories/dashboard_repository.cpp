#include "data/repositories/dashboard_repository.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/models/column_positions.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"

#include <algorithm>

namespace tallimor {
namespace {

// The active rentals with their customers' names in one statement: one primary-key look-up
// per row in SQLite, where a request per alert row would cost a hop to the database thread.
const QString kActiveRentalsWithNames = QStringLiteral(
    "SELECT rentals.*, customers.name AS customer_name FROM rentals "
    "LEFT JOIN customers ON customers.id = rentals.customer_id WHERE rentals.status = 'active'");

} // namespace

DashboardSnapshot DashboardRepository::load() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    DashboardSnapshot snapshot;
    snapshot.countsByStatus = m_inventory.countsByStatus();
    for (const qint64 count : std::as_const(snapshot.countsByStatus))
        snapshot.totalItems += count;

    const QDateTime now = Clock::now();
    RecordReader<Rental> rentals;
    int nameColumn = -1;
    m_db.forEachResult(kActiveRentalsWithNames, {}, [&](const ResultRow& row) {
        Rental rental = rentals(row);
        // On its due day a rental is due today; from the next day on it is overdue.
        QList<RentalAlert>* list = rental.isDueOn(now) ? &snapshot.dueToday
            : rental.isOverdue()                       ? &snapshot.overdue
                                                       : nullptr;
        if (!list)
            return; // most active rentals are in neither list: their names are never read
        if (nameColumn < 0)
            nameColumn = row.indexOf(QLatin1String("customer_name"));
        QString name = row.text(nameColumn);
        list->append({std::move(rental), name.isNull() ? QStringLiteral("Customer") : std::move(name)});
    });
    std::stable_sort(snapshot.overdue.begin(), snapshot.overdue.end(), [](const RentalAlert& a, const RentalAlert& b) {
        return a.rental.dueDate < b.rental.dueDate;
    });

    snapshot.unpaidCents = m_billing.unpaidTotalCents();
    return snapshot;
}

} // namespace tallimor

#pragma once
#include "data/models/composites.h"

namespace tallimor {

class AppDatabase;
class BillingRepository;
class InventoryRepository;

// The landing screen's figures in one read. Synchronous: call it on the database thread
// (AppDatabase::run).
class DashboardRepository {
public:
    DashboardRepository(AppDatabase& database, const InventoryRepository& inventory, const BillingRepository& billing)
        : m_db(database), m_inventory(inventory), m_billing(billing) {}

    // Items by status, active rentals due today and overdue (earliest first) with their
    // customers' names, unpaid total.
    DashboardSnapshot load() const;

private:
    AppDatabase& m_db;
    const InventoryRepository& m_inventory;
    const BillingRepository& m_billing;
};

} // namespace tallimor

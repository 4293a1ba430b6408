#pragma once
#include "data/models/composites.h"
#include "data/models/sale.h"
#include "data/models/sale_list_entry.h"
#include "data/repositories/sale_requests.h"

#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;
class BillingRepository;
class InventoryRepository;
class SettingsRepository;

// Records sales: the sale, its lines, its invoice, the items' new status and any payment
// at the point of sale, in one transaction. Synchronous: call it on the database thread
// (AppDatabase::run).
class SaleRepository {
public:
    SaleRepository(AppDatabase& database, const InventoryRepository& inventory,
                   const BillingRepository& billing, const SettingsRepository& settings)
        : m_db(database), m_inventory(inventory), m_billing(billing), m_settings(settings) {}

    // The invoice number is reserved first and stays used even when the rest fails.
    Sale create(const SaleRequest& request) const;
    // Newest sale date first.
    QList<Sale> all() const;
    // A keyset page of that order, ties broken by id (newest first, then highest id).
    QList<SaleListEntry> page(const std::optional<PageCursor>& after, int limit) const;
    static PageCursor cursorOf(const SaleListEntry& entry) { return entry.cursor; }
    std::optional<SaleWithDetails> details(const QString& saleId) const;

private:
    AppDatabase& m_db;
    const InventoryRepository& m_inventory;
    const BillingRepository& m_billing;
    const SettingsRepository& m_settings;
};

} // namespace tallimor

#pragma once
#include "data/models/enums.h"
#include "data/models/inventory_filter.h"
#include "data/models/inventory_item.h"
#include "data/models/page_cursor.h"

#include <QList>
#include <QMap>
#include <optional>

namespace tallimor {

class AppDatabase;
class Executor;

// Which items a form's item sheet may offer.
enum class ItemOffer {
    Rental, // rental rate of at least 1 cent, available
    Sale,   // sale price of at least 1 cent, anything but sold
    Reservation, // rental rate of at least 1 cent, anything but sold (free or not on the days)
};

// The only code that reads and writes inventory_items and the only writer of
// item_status_history. Synchronous: call it on the database thread (AppDatabase::run).
class InventoryRepository {
public:
    explicit InventoryRepository(AppDatabase& database) : m_db(database) {}

    QList<InventoryItem> all(const std::optional<QString>& search = std::nullopt,
                             const std::optional<ItemStatus>& status = std::nullopt) const;
    // Up to `limit` items of the listing `all(filter)` gives, after `after` (from the start
    // when absent): keyset pages in name order, ties broken by id.
    QList<InventoryItem> page(const InventoryFilter& filter, const std::optional<PageCursor>& after, int limit) const;
    // The same for the items a form may offer, leaving out those already on it.
    QList<InventoryItem> offerPage(ItemOffer offer, const QStringList& excludedIds,
                                   const std::optional<PageCursor>& after, int limit) const;
    static PageCursor cursorOf(const InventoryItem& item) { return {item.name, item.id}; }

    // On `txn` when given.
    std::optional<InventoryItem> byId(const QString& id, Executor* txn = nullptr) const;
    // Whether the item is on a line of an active rental, on `txn` when given.
    bool isOutOnRental(const QString& id, Executor* txn = nullptr) const;
    // On `txn` when given.
    InventoryItem create(const InventoryItem& item, Executor* txn = nullptr) const;
    // Creates every item in one transaction: all of them or, on any failure, none.
    void createAll(const QList<InventoryItem>& items) const;
    void update(const InventoryItem& item) const;
    void remove(const QString& id) const;
    // Changes the status and writes one history row, on `txn` when given, else in a
    // transaction of its own; does nothing for a missing item or an unchanged status.
    void setStatus(const QString& itemId, ItemStatus status, const QString& reason, Executor* txn = nullptr) const;
    // Every status, in declaration order, with its count (0 when none); items whose stored
    // status is unknown count as available, as they read everywhere else.
    QMap<ItemStatus, qint64> countsByStatus() const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor

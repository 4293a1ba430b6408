#include "data/repositories/inventory_repository.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/repository_support.h"
#include "data/search_index.h"

namespace tallimor {
namespace {
const QString kItems = QStringLiteral("inventory_items");
const QString kHistory = QStringLiteral("item_status_history");
const QString kById = QStringLiteral("id = ?");
const repo::KeysetOrder kByName{QStringLiteral("name COLLATE NOCASE")};

// How a status is tested. A page must walk the name index to stop after one page; the unary
// plus keeps SQLite from choosing the status index and sorting every matching row instead
// (the name index holds the status, so the test costs no row read).
enum class StatusTest { Indexed, WhileWalkingNames };

QString statusColumn(StatusTest test)
{
    return test == StatusTest::Indexed ? QStringLiteral("status") : QStringLiteral("+status");
}

repo::Conditions listingConditions(const InventoryFilter& filter, StatusTest test)
{
    repo::Conditions conditions;
    if (const auto pattern = repo::likePattern(filter.search))
        conditions.add(QStringLiteral("(name LIKE ? OR sku LIKE ? OR category LIKE ?)"), {*pattern, *pattern, *pattern});
    if (filter.status)
        conditions.add(statusColumn(test) + QStringLiteral(" = ?"), {name(*filter.status)});
    return conditions;
}

// Where to read a listing from: a search with few matches takes them from the full-text
// index and sorts those (no index walk, hence NOT INDEXED: the rowids are still looked up
// directly); any other walks the name index in order.
QString listingSource(AppDatabase& db, const InventoryFilter& filter, repo::Conditions& conditions)
{
    const auto narrowed = search_index::narrowing(db, search_index::items(), filter.search, repo::kFewSearchMatches);
    if (!narrowed)
        return kItems;
    conditions.add(narrowed->condition, {narrowed->text});
    return kItems + QStringLiteral(" NOT INDEXED");
}
} // namespace

QList<InventoryItem> InventoryRepository::all(const std::optional<QString>& search,
                                              const std::optional<ItemStatus>& status) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::Conditions conditions = listingConditions({search, status}, StatusTest::Indexed);
    const QString source = listingSource(m_db, {search, status}, conditions);
    return repo::records<InventoryItem>(m_db, source, conditions.options(QStringLiteral("name COLLATE NOCASE ASC, id ASC")));
}

QList<InventoryItem> InventoryRepository::page(const InventoryFilter& filter, const std::optional<PageCursor>& after,
                                               int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::Conditions conditions = listingConditions(filter, StatusTest::WhileWalkingNames);
    const QString source = listingSource(m_db, filter, conditions);
    return repo::keysetPage<InventoryItem>(m_db, source, conditions, kByName, after, limit);
}

QList<InventoryItem> InventoryRepository::offerPage(ItemOffer offer, const QStringList& excludedIds,
                                                    const std::optional<PageCursor>& after, int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::Conditions conditions;
    if (offer == ItemOffer::Rental)
        conditions.add(QStringLiteral("rental_rate_cents >= 1 AND +status = ?"), {name(ItemStatus::available)});
    else if (offer == ItemOffer::Reservation)
        conditions.add(QStringLiteral("rental_rate_cents >= 1 AND +status <> ?"), {name(ItemStatus::sold)});
    else
        // An item a customer has out on a rental is not theirs to sell.
        conditions.add(QStringLiteral("sale_price_cents >= 1 AND +status NOT IN (?, ?) AND NOT EXISTS ("
                                      "SELECT 1 FROM rental_items ri JOIN rentals r ON r.id = ri.rental_id "
                                      "WHERE ri.item_id = inventory_items.id AND r.status = 'active')"),
                       {name(ItemStatus::sold), name(ItemStatus::rented)});
    conditions.excludeIds(excludedIds);
    return repo::keysetPage<InventoryItem>(m_db, kItems, conditions, kByName, after, limit);
}

std::optional<InventoryItem> InventoryRepository::byId(const QString& id, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return repo::byId<InventoryItem>(repo::executorFor(m_db, txn), kItems, id);
}

bool InventoryRepository::isOutOnRental(const QString& id, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return !repo::executorFor(m_db, txn)
                .rawQuery(QStringLiteral("SELECT 1 FROM rental_items ri JOIN rentals r ON r.id = ri.rental_id "
                                         "WHERE ri.item_id = ? AND r.status = 'active' LIMIT 1"),
                          {id})
                .isEmpty();
}

InventoryItem InventoryRepository::create(const InventoryItem& item, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const QDateTime now = Clock::now();
    InventoryItem stored = item;
    if (stored.id.isEmpty())
        stored.id = newId();
    stored.createdAt = now;
    stored.updatedAt = now;
    repo::executorFor(m_db, txn).insert(kItems, stored.toMap());
    return stored;
}

void InventoryRepository::createAll(const QList<InventoryItem>& items) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::inTransaction(m_db, nullptr, [&](Executor& txn) {
        for (const InventoryItem& item : items)
            create(item, &txn);
    });
}

void InventoryRepository::update(const InventoryItem& item) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // A status changed here is an edit, not a tracked change: no history row.
    repo::updateById(m_db, kItems, item.copyWith(Clock::now()).toMap(), item.id);
}

void InventoryRepository::remove(const QString& id) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // History rows go with the item; rental and sale lines make the database refuse.
    m_db.remove(kItems, kById, {id});
}

void InventoryRepository::setStatus(const QString& itemId, ItemStatus status, const QString& reason,
                                    Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // The item's new status and its history row stick together or not at all.
    repo::inTransaction(m_db, txn, [&](Executor& executor) {
        const std::optional<InventoryItem> item = repo::byId<InventoryItem>(executor, kItems, itemId);
        if (!item)
            return;
        const ItemStatus from = item->status;
        if (from == status)
            return;

        const QString at = dates::toIso(Clock::now());
        executor.update(kItems, {{QStringLiteral("status"), name(status)}, {QStringLiteral("updated_at"), at}},
                        kById, {itemId});
        executor.insert(kHistory, {
            {QStringLiteral("id"), newId()},
            {QStringLiteral("item_id"), itemId},
            {QStringLiteral("from_status"), name(from)},
            {QStringLiteral("to_status"), name(status)},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("at"), at},
        });
    });
}

QMap<ItemStatus, qint64> InventoryRepository::countsByStatus() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QMap<ItemStatus, qint64> counts;
    for (ItemStatus status : enumValues<ItemStatus>())
        counts.insert(status, 0);
    const Rows rows = m_db.rawQuery(
        QStringLiteral("SELECT status, COUNT(*) AS c FROM inventory_items GROUP BY status"));
    for (const Row& row : rows) {
        // An unknown name reads as available everywhere else, so its items add to that
        // count instead of overwriting it (which would depend on the group order).
        const auto status = enumFromName<ItemStatus>(row.value(QStringLiteral("status")).toString());
        counts[status] += row.value(QStringLiteral("c")).toLongLong();
    }
    return counts;
}

} // namespace tallimor

#include "data/repositories/inventory_repository.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/repository_support.h"

namespace tallimor {
namespace {
const QString kItems = QStringLiteral("inventory_items");
const QString kHistory = QStringLiteral("item_status_history");
const QString kById = QStringLiteral("id = ?");
} // namespace

QList<InventoryItem> InventoryRepository::all(const std::optional<QString>& search,
                                              const std::optional<ItemStatus>& status) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QStringList conditions;
    QueryOptions options;
    if (const auto pattern = repo::likePattern(search)) {
        conditions << QStringLiteral("(name LIKE ? OR sku LIKE ? OR category LIKE ?)");
        options.whereArgs << *pattern << *pattern << *pattern;
    }
    if (status) {
        conditions << QStringLiteral("status = ?");
        options.whereArgs << name(*status);
    }
    options.where = conditions.join(QStringLiteral(" AND "));
    options.orderBy = QStringLiteral("name COLLATE NOCASE ASC");

    return repo::records<InventoryItem>(m_db, kItems, options);
}

std::optional<InventoryItem> InventoryRepository::byId(const QString& id) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const auto row = repo::firstRow(m_db.query(kItems, repo::matching(kById, {id})));
    if (!row)
        return std::nullopt;
    return InventoryItem::fromMap(*row);
}

InventoryItem InventoryRepository::create(const InventoryItem& item) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const QDateTime now = Clock::now();
    InventoryItem stored = item;
    if (stored.id.isEmpty())
        stored.id = newId();
    stored.createdAt = now;
    stored.updatedAt = now;
    m_db.insert(kItems, stored.toMap());
    return stored;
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
    Executor& executor = repo::executorFor(m_db, txn);
    const auto row = repo::firstRow(executor.query(kItems, repo::matching(kById, {itemId})));
    if (!row)
        return;
    const ItemStatus from = InventoryItem::fromMap(*row).status;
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

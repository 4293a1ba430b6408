#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of inventory_items.
struct InventoryItem {
    QString id;
    QString name;
    QString sku;
    QString category;
    QString photoPath;
    qint64 quantity = 1;
    qint64 rentalRateCents = 0;
    RateUnit rateUnit = RateUnit::day;
    qint64 salePriceCents = 0;
    qint64 depositCents = 0;
    QString condition = QStringLiteral("Good");
    ItemStatus status = ItemStatus::available;
    QString location;
    QString notes;
    LocalDateTime createdAt;
    LocalDateTime updatedAt;

    // Its columns, each described once (inventory_item.cpp).
    static const RecordTable<InventoryItem>& table();
    static InventoryItem fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static InventoryItem fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;
    InventoryItem copyWith(const QDateTime& newUpdatedAt) const;

    bool operator==(const InventoryItem&) const = default;
};

} // namespace tallimor

#pragma once
#include "data/executor.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of sale_items; `priceCents` is the unit price.
struct SaleItem {
    QString id;
    QString saleId;
    QString itemId;
    QString itemName;
    qint64 quantity = 1;
    qint64 priceCents = 0;

    // Its columns, each described once (sale_item.cpp).
    static const RecordTable<SaleItem>& table();
    static SaleItem fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static SaleItem fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const SaleItem&) const = default;
};

} // namespace tallimor

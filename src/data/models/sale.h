#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"
#include <optional>
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of sales.
struct Sale {
    QString id;
    QString customerId;
    std::optional<QString> invoiceId;
    SaleStatus status = SaleStatus::completed;
    LocalDateTime saleDate;
    QString notes;
    LocalDateTime createdAt;

    // Its columns, each described once (sale.cpp).
    static const RecordTable<Sale>& table();
    static Sale fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static Sale fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const Sale&) const = default;
};

} // namespace tallimor

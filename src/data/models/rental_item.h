#pragma once
#include "data/executor.h"
#include "data/models/enums.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of rental_items: one rented item with the rate and unit copied at check-out;
// `units` is the number of rate units charged.
struct RentalItem {
    QString id;
    QString rentalId;
    QString itemId;
    QString itemName;
    qint64 quantity = 1;
    qint64 rateCents = 0;
    RateUnit rateUnit = RateUnit::day;
    qint64 units = 1;

    // Its columns, each described once (rental_item.cpp).
    static const RecordTable<RentalItem>& table();
    static RentalItem fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static RentalItem fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const RentalItem&) const = default;
};

} // namespace tallimor

#pragma once
#include "data/executor.h"

#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of reservation_items: one item held, with its name copied when reserved.
struct ReservationItem {
    QString id;
    QString reservationId;
    QString itemId;
    QString itemName;
    qint64 quantity = 1;

    // Its columns, each described once (reservation_item.cpp).
    static const RecordTable<ReservationItem>& table();
    static ReservationItem fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static ReservationItem fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const ReservationItem&) const = default;
};

} // namespace tallimor

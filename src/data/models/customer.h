#pragma once
#include "data/executor.h"

#include "core/local_date_time.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of customers.
struct Customer {
    QString id;
    QString name;
    QString businessName;
    QString phone;
    QString email;
    QString address;
    QString notes;
    LocalDateTime createdAt;

    // Its columns, each described once (customer.cpp).
    static const RecordTable<Customer>& table();
    static Customer fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static Customer fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const Customer&) const = default;
};

} // namespace tallimor

#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of payments. The amount is positive for refunds too; `isRefund` tells the direction.
struct Payment {
    QString id;
    QString invoiceId;
    qint64 amountCents = 0;
    PaymentMethod method = PaymentMethod::cash;
    QString reference;
    QString note;
    LocalDateTime paidAt;
    bool isRefund = false;

    // Its columns, each described once (payment.cpp).
    static const RecordTable<Payment>& table();
    static Payment fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static Payment fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const Payment&) const = default;
};

} // namespace tallimor

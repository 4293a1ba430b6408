#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include <QDateTime>
#include <optional>

namespace tallimor {

// A row of sales.
struct Sale {
    QString id;
    QString customerId;
    std::optional<QString> invoiceId;
    SaleStatus status = SaleStatus::completed;
    QDateTime saleDate;
    QString notes;
    QDateTime createdAt;

    static Sale fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Sale&) const = default;
};

} // namespace tallimor

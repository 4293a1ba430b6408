#pragma once
#include "data/executor.h"

namespace tallimor {

// A row of sale_items; `priceCents` is the unit price.
struct SaleItem {
    QString id;
    QString saleId;
    QString itemId;
    QString itemName;
    qint64 quantity = 1;
    qint64 priceCents = 0;

    static SaleItem fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const SaleItem&) const = default;
};

} // namespace tallimor

#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

namespace tallimor {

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

    static RentalItem fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const RentalItem&) const = default;
};

} // namespace tallimor

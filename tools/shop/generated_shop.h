#pragma once
#include <QString>

namespace tallimor {
class AppDatabase;
}

namespace tallimor::shop {

struct ShopSize {
    QString name;
    int items;
    int customers;
    int rentals;
    int sales;
};

// A shop over three years, generated from a fixed seed for the benchmark: a rental pool and
// a sale pool of items; most rentals returned, a few cancelled, the last two weeks' still
// out (some overdue, some due today); most sales paid.
void buildShop(AppDatabase& db, const ShopSize& size);

} // namespace tallimor::shop

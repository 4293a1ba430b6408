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

// The benchmarks' large shop: 50,000 items, 20,000 customers, 100,000 rentals, 30,000 sales.
ShopSize largeShopSize();

// Builds the shop into the file at `path` unless a finished one is there (a marker file
// beside it says so; a build cut short is started again). Answers whether it built.
bool ensureShopFile(const QString& path, const ShopSize& size);

} // namespace tallimor::shop

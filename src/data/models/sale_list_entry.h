#pragma once
#include "data/models/page_cursor.h"
#include "data/models/sale.h"

namespace tallimor {

// One card of the completed sales list. The cursor carries the sale date as stored: a date
// written with more digits than a record keeps must still name the row's place exactly.
struct SaleListEntry {
    Sale sale;
    PageCursor cursor;

    bool operator==(const SaleListEntry&) const = default;
};

} // namespace tallimor

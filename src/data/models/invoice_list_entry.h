#pragma once
#include "data/models/invoice.h"
#include "data/models/page_cursor.h"

namespace tallimor {

// One card of the invoice list, with where it stands in the list: its stored issue date
// and number as the key, its row order as the last tiebreak.
struct InvoiceListEntry {
    Invoice invoice;
    PageCursor cursor;

    bool operator==(const InvoiceListEntry&) const = default;
};

} // namespace tallimor

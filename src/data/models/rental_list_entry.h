#pragma once
#include "data/models/page_cursor.h"
#include "data/models/rental.h"

namespace tallimor {

// The tabs of the rental list. Due soon and overdue are not stored: they follow from the
// due date of an active rental and the day the list is read on.
enum class RentalListTab { active, dueSoon, overdue, completed };

// One card of the rental list, read with its page: the customer's name and the number of
// lines come in the same read, not one query per card.
struct RentalListEntry {
    Rental rental;
    QString customerName; // "Unknown" when the customer row or its name is missing
    int lineCount = 0;
    // Where the row stands in the list: its stored due date, then the order rentals due at
    // the same moment were entered in.
    PageCursor cursor;

    bool operator==(const RentalListEntry&) const = default;
};

} // namespace tallimor

#pragma once
#include "data/models/page_cursor.h"
#include "data/models/reservation.h"

#include <optional>

namespace tallimor {

// The tabs of the reservation list: reserved with the pickup day ahead; reserved and within
// its days today; and picked up, cancelled or missed.
enum class ReservationListTab { upcoming, pickups, closed };

// Why a reservation picked up soon may not be served: its first item that is still out on an
// overdue rental, in repair, or sold.
struct ReservationRisk {
    enum class Kind { stillOut, inRepair, sold };
    Kind kind = Kind::stillOut;
    QString itemName;
    QDate dueDay; // with stillOut: when the rental holding it was due back

    bool operator==(const ReservationRisk&) const = default;
};

// One row of the reservation list, read with its page: the customer's name, the number of
// lines and the risk come in the same reads, not one query per row.
struct ReservationListEntry {
    Reservation reservation;
    QString customerName; // "Unknown" when the customer row or its name is missing
    int lineCount = 0;
    // Only for a reservation still reserved whose pickup is today, tomorrow or late.
    std::optional<ReservationRisk> risk;
    PageCursor cursor; // its pickup day, then its id

    bool operator==(const ReservationListEntry&) const = default;
};

} // namespace tallimor

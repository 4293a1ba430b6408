/*
 * Lists the columns of reservation_items once, with their references and the quantity rule, and
 * hands them to the macro that defines the stored record.
 */
#include "data/models/reservation_item.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {
namespace {

// A reservation's lines go with it.
using L = ReservationItem;
// Deleting a reservation takes its lines along through the `true` flag; the item reference has
// none.
constexpr std::array kFields{
    column<&L::id>("id", Key),
    column<&L::reservationId>("reservation_id").refersTo("reservations", true),
    column<&L::itemId>("item_id").refersTo("inventory_items"),
    column<&L::itemName>("item_name", NoDefault),
    column<&L::quantity>("quantity").checks("quantity >= 1"),
};

} // namespace

TALLIMOR_STORED_RECORD(ReservationItem, "reservation_items", kFields)

} // namespace tallimor

/*
 * Lists the columns of rental_items once and hands them to the macro that defines the stored
 * record.
 */
#include "data/models/rental_item.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using R = RentalItem;
// The `true` on rental_id makes the lines go with their rental; the reference to the inventory
// item carries no such flag.
constexpr std::array kFields{
    column<&R::id>("id", Key),
    column<&R::rentalId>("rental_id").refersTo("rentals", true),
    column<&R::itemId>("item_id").refersTo("inventory_items"),
    column<&R::itemName>("item_name", NoDefault),
    column<&R::quantity>("quantity"),
    money<&R::rateCents>("rate_cents"),
    column<&R::rateUnit>("rate_unit"),
    column<&R::units>("units"),
};

} // namespace

TALLIMOR_STORED_RECORD(RentalItem, "rental_items", kFields)

} // namespace tallimor

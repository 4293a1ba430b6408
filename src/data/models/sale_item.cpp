/*
 * Pairs each member of SaleItem with its sale_items column for the macro at the end; the price
 * alone is declared through money instead of column.
 */
#include "data/models/sale_item.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using S = SaleItem;
constexpr std::array kFields{
    column<&S::id>("id", Key),
    column<&S::saleId>("sale_id").refersTo("sales", true),
    column<&S::itemId>("item_id").refersTo("inventory_items"),
    column<&S::itemName>("item_name", NoDefault),
    column<&S::quantity>("quantity"),
    money<&S::priceCents>("price_cents"),
};

} // namespace

TALLIMOR_STORED_RECORD(SaleItem, "sale_items", kFields)

} // namespace tallimor

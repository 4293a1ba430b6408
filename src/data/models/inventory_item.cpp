/*
 * Maps an InventoryItem to its row in inventory_items and to its spreadsheet columns through one
 * field list, from which the macro builds the record's read and write functions. A separate copy
 * function stamps a new update time.
 */
#include "data/models/inventory_item.h"

#include "data/models/record_table.h"
#include "data/models/text_bounds.h"

#include <array>

namespace tallimor {
namespace {

using I = InventoryItem;
// Defaults come from the struct's member initialisers: a quantity of 1, a rate per day and the
// condition "Good" are also the file's column defaults, so changing an initialiser changes the
// declared table. The id and photo_path have no spreadsheet entry.
constexpr std::array kFields{
    column<&I::id>("id", Key),
    column<&I::name>("name", NoDefault)
        .inCsv({.label = "Name", .otherNames = "Item|Item name", .required = true, .bound = TextBounds::kName}),
    column<&I::sku>("sku").inCsv({.label = "SKU", .otherNames = "Code|Item code", .bound = TextBounds::kSku}),
    column<&I::category>("category").inCsv({.label = "Category", .bound = TextBounds::kCategory}),
    column<&I::photoPath>("photo_path"),
    column<&I::quantity>("quantity").inCsv({.label = "Quantity", .otherNames = "Qty"}),
    money<&I::rentalRateCents>("rental_rate_cents").inCsv({.label = "Rental rate", .otherNames = "Rate"}),
    column<&I::rateUnit>("rate_unit").inCsv({.label = "Rate unit", .otherNames = "Unit"}),
    money<&I::salePriceCents>("sale_price_cents").inCsv({.label = "Sale price", .otherNames = "Price"}),
    money<&I::depositCents>("deposit_cents").inCsv({.label = "Deposit", .otherNames = "Default deposit"}),
    column<&I::condition>("condition").inCsv({.label = "Condition", .bound = TextBounds::kCondition}),
    // New items arrive available.
    column<&I::status>("status").inCsv({.label = "Status", .imported = false}),
    column<&I::location>("location").inCsv({.label = "Location", .bound = TextBounds::kLocation}),
    column<&I::notes>("notes").inCsv({.label = "Notes", .bound = TextBounds::kNotes}),
    column<&I::createdAt>("created_at").inCsv({.label = "Created", .imported = false}),
    column<&I::updatedAt>("updated_at").inCsv({.label = "Updated", .imported = false}),
};

} // namespace

TALLIMOR_STORED_RECORD(InventoryItem, "inventory_items", kFields)

InventoryItem InventoryItem::copyWith(const QDateTime& newUpdatedAt) const
{
    // Only updatedAt differs in the result; the id, createdAt and every other field carry over,
    // and this item is left unchanged.
    InventoryItem copy = *this;
    copy.updatedAt = newUpdatedAt;
    return copy;
}

} // namespace tallimor

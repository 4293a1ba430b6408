/*
 * Converts rows of rental_items to RentalItem values and back, keeping the item's name, rate and
 * rate unit as stored on the row itself.
 */
#include "data/models/rental_item.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, RentalId, ItemId, ItemName, Quantity, RateCents, RateUnit, Units, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("rental_id"),
    QLatin1String("item_id"),
    QLatin1String("item_name"),
    QLatin1String("quantity"),
    QLatin1String("rate_cents"),
    QLatin1String("rate_unit"),
    QLatin1String("units"),
};

} // namespace

RentalItem RentalItem::fromMap(const Row& row)
{
    return readRecord<RentalItem>(row);
}

std::span<const QLatin1String> RentalItem::columns()
{
    return kColumns;
}

// The line's own id, its rental and its item must be text, or RecordError is thrown; a missing
// item name is tolerated.
RentalItem RentalItem::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    RentalItem i;
    i.id = read::requiredText(row, at[col::Id]);
    i.rentalId = read::requiredText(row, at[col::RentalId]);
    i.itemId = read::requiredText(row, at[col::ItemId]);
    i.itemName = read::text(row, at[col::ItemName]);
    // Quantity and units fall back to 1 and the rate to 0, so a line with an unreadable rate still
    // loads but carries no price.
    i.quantity = read::integer(row, at[col::Quantity], 1);
    i.rateCents = read::integer(row, at[col::RateCents], 0);
    // An unknown or missing name gives the enum's fallback member, not an error.
    i.rateUnit = read::member<RateUnit>(row, at[col::RateUnit]);
    i.units = read::integer(row, at[col::Units], 1);
    return i;
}

// The keys must stay equal to the names in kColumns, or a written field would not be found when
// read back.
Row RentalItem::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("rental_id"), rentalId},
        {QStringLiteral("item_id"), itemId},
        {QStringLiteral("item_name"), itemName},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("rate_cents"), rateCents},
        {QStringLiteral("rate_unit"), tallimor::name(rateUnit)},
        {QStringLiteral("units"), units},
    };
}

} // namespace tallimor

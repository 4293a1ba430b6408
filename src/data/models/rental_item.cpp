#include "data/models/rental_item.h"

#include "data/models/row_reader.h"

namespace tallimor {

RentalItem RentalItem::fromMap(const Row& row)
{
    RentalItem i;
    i.id = read::requiredText(row, QStringLiteral("id"));
    i.rentalId = read::requiredText(row, QStringLiteral("rental_id"));
    i.itemId = read::requiredText(row, QStringLiteral("item_id"));
    i.itemName = read::text(row, QStringLiteral("item_name"));
    i.quantity = read::integer(row, QStringLiteral("quantity"), 1);
    i.rateCents = read::integer(row, QStringLiteral("rate_cents"), 0);
    i.rateUnit = enumFromName<RateUnit>(read::text(row, QStringLiteral("rate_unit")));
    i.units = read::integer(row, QStringLiteral("units"), 1);
    return i;
}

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

#include "data/models/inventory_item.h"

#include "data/models/row_reader.h"

namespace tallimor {

InventoryItem InventoryItem::fromMap(const Row& row)
{
    InventoryItem item;
    item.id = read::requiredText(row, QStringLiteral("id"));
    item.name = read::text(row, QStringLiteral("name"));
    item.sku = read::text(row, QStringLiteral("sku"));
    item.category = read::text(row, QStringLiteral("category"));
    item.photoPath = read::text(row, QStringLiteral("photo_path"));
    item.quantity = read::integer(row, QStringLiteral("quantity"), 1);
    item.rentalRateCents = read::integer(row, QStringLiteral("rental_rate_cents"), 0);
    item.rateUnit = enumFromName<RateUnit>(read::text(row, QStringLiteral("rate_unit")));
    item.salePriceCents = read::integer(row, QStringLiteral("sale_price_cents"), 0);
    item.depositCents = read::integer(row, QStringLiteral("deposit_cents"), 0);
    item.condition = read::text(row, QStringLiteral("condition"), QStringLiteral("Good"));
    item.status = enumFromName<ItemStatus>(read::text(row, QStringLiteral("status")));
    item.location = read::text(row, QStringLiteral("location"));
    item.notes = read::text(row, QStringLiteral("notes"));
    item.createdAt = read::timestamp(row, QStringLiteral("created_at"));
    item.updatedAt = read::timestamp(row, QStringLiteral("updated_at"));
    return item;
}

Row InventoryItem::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("sku"), sku},
        {QStringLiteral("category"), category},
        {QStringLiteral("photo_path"), photoPath},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("rental_rate_cents"), rentalRateCents},
        {QStringLiteral("rate_unit"), tallimor::name(rateUnit)},
        {QStringLiteral("sale_price_cents"), salePriceCents},
        {QStringLiteral("deposit_cents"), depositCents},
        {QStringLiteral("condition"), condition},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("location"), location},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
        {QStringLiteral("updated_at"), write::date(updatedAt)},
    };
}

InventoryItem InventoryItem::copyWith(const QDateTime& newUpdatedAt) const
{
    InventoryItem copy = *this;
    copy.updatedAt = newUpdatedAt;
    return copy;
}

} // namespace tallimor

#include "data/models/sale_item.h"

#include "data/models/row_reader.h"

namespace tallimor {

SaleItem SaleItem::fromMap(const Row& row)
{
    SaleItem i;
    i.id = read::requiredText(row, QStringLiteral("id"));
    i.saleId = read::requiredText(row, QStringLiteral("sale_id"));
    i.itemId = read::requiredText(row, QStringLiteral("item_id"));
    i.itemName = read::text(row, QStringLiteral("item_name"));
    i.quantity = read::integer(row, QStringLiteral("quantity"), 1);
    i.priceCents = read::integer(row, QStringLiteral("price_cents"), 0);
    return i;
}

Row SaleItem::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("sale_id"), saleId},
        {QStringLiteral("item_id"), itemId},
        {QStringLiteral("item_name"), itemName},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("price_cents"), priceCents},
    };
}

} // namespace tallimor

/*
 * Carries one line of a sale between its database row and the SaleItem record. The names from
 * columns() are resolved to places in a result, and fromRow reads through those places by enum
 * value; toMap goes back by column name, apart from that pairing.
 */
#include "data/models/sale_item.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
// The order must match kColumns entry for entry: swapping two names there would compile and read
// one field's value into another.
enum Column { Id, SaleId, ItemId, ItemName, Quantity, PriceCents, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("sale_id"),
    QLatin1String("item_id"),
    QLatin1String("item_name"),
    QLatin1String("quantity"),
    QLatin1String("price_cents"),
};

} // namespace

SaleItem SaleItem::fromMap(const Row& row)
{
    return readRecord<SaleItem>(row);
}

std::span<const QLatin1String> SaleItem::columns()
{
    return kColumns;
}

SaleItem SaleItem::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    SaleItem i;
    i.id = read::requiredText(row, at[col::Id]);
    i.saleId = read::requiredText(row, at[col::SaleId]);
    i.itemId = read::requiredText(row, at[col::ItemId]);
    i.itemName = read::text(row, at[col::ItemName]);
    // The last arguments here and below repeat the defaults in the struct, so change both
    // together.
    i.quantity = read::integer(row, at[col::Quantity], 1);
    i.priceCents = read::integer(row, at[col::PriceCents], 0);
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

/*
 * Fills the cards for the two kinds of row in the sales list; fields not set here keep the
 * defaults of CardTile.
 */
#include "features/sales/sale_tiles.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/models/inventory_item.h"
#include "data/models/sale_list_entry.h"

namespace tallimor {

CardTile forSaleTile(const InventoryItem& item)
{
    CardTile tile;
    tile.id = item.id;
    tile.title = item.name;
    tile.subtitle = item.category;
    tile.amount = Money::format(item.salePriceCents);
    return tile;
}

CardTile completedSaleTile(const SaleListEntry& entry)
{
    CardTile tile;
    // The sale's own id, which the list screen uses to find the row and open it.
    tile.id = entry.sale.id;
    tile.title = dates::formatDate(entry.sale.saleDate);
    tile.subtitle = label(entry.sale.status);
    tile.leadingIcon = QStringLiteral("sell");
    tile.trailing = CardTile::Trailing::Chevron;
    return tile;
}

} // namespace tallimor

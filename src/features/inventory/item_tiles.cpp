/*
 * Turns one inventory item into the card a list can show, joining whichever details are filled in,
 * so a blank field leaves no stray bullet behind.
 */
#include "features/inventory/item_tiles.h"

#include "core/money.h"
#include "data/models/inventory_item.h"

#include <QStringList>

namespace tallimor {

QString itemSubtitle(const InventoryItem& item)
{
    QStringList parts;
    if (!item.sku.isEmpty())
        parts << item.sku;
    if (!item.category.isEmpty())
        parts << item.category;
    // Amounts are in cents, and zero or less counts as not set: a rate of 0 with a sale price of
    // 4500 gives only the sale part.
    if (item.rentalRateCents > 0)
        parts << Money::format(item.rentalRateCents) + QLatin1Char(' ') + label(item.rateUnit);
    if (item.salePriceCents > 0)
        parts << QStringLiteral("Sale ") + Money::format(item.salePriceCents);
    return parts.join(QStringLiteral("  \u2022  "));
}

CardTile itemTile(const InventoryItem& item)
{
    CardTile tile;
    tile.id = item.id;
    tile.title = item.name;
    tile.subtitle = itemSubtitle(item);
    tile.leadingIcon = QStringLiteral("inventory_2");
    tile.accent = ColorRole::of(item.status);
    tile.trailing = CardTile::Trailing::Chip;
    tile.trailingText = label(item.status);
    tile.trailingTone = ColorRole::of(item.status);
    return tile;
}

} // namespace tallimor

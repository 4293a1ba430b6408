#pragma once
#include "widgets/card_tile.h"

namespace tallimor {

struct InventoryItem;

// An item's row in the inventory list: an inventory badge and chip in the status's colour,
// and the subtitle of what it is and costs (SKU, category, rate, sale price, as present).
CardTile itemTile(const InventoryItem& item);
QString itemSubtitle(const InventoryItem& item);

} // namespace tallimor

#pragma once
#include "widgets/card_tile.h"

namespace tallimor {

struct InventoryItem;
struct SaleListEntry;

// An item offered for sale: its name, its category and its sale price at the end.
CardTile forSaleTile(const InventoryItem& item);
// A sale made: a sale-tag badge, the sale's day ("May 3, 2025"), its status and a chevron.
CardTile completedSaleTile(const SaleListEntry& entry);

} // namespace tallimor

#pragma once
#include "data/models/inventory_filter.h"
#include "data/models/inventory_item.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// The inventory list and each item.
// Reached through Providers::inventory(); a screen includes only the areas it uses.
class InventoryProviders {
public:
    explicit InventoryProviders(Providers& shop);

    // No screen watches it (see above).
    AsyncFamily<InventoryFilter, QList<InventoryItem>> inventoryListProvider;
    AsyncFamily<QString, std::optional<InventoryItem>> inventoryItemProvider;
};

} // namespace tallimor

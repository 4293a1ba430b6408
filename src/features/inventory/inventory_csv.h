#pragma once
#include "data/models/inventory_filter.h"

#include <functional>

namespace tallimor {

class AppBar;
class ProviderContainer;

// "Export CSV…" and "Import CSV…" of the inventory list: the items `shown` filters (its
// search and status chip) out, or every item, and new items in (arriving available).
void addInventoryCsvMenu(AppBar* bar, ProviderContainer& container, std::function<InventoryFilter()> shown);

} // namespace tallimor

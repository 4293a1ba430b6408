/*
 * Lists the inventory pages, each with its path, title, navigator and the function that makes its
 * screen. The list and detail pages stay in the inventory branch, while the editor uses the root
 * navigator, once without an id and once with one.
 */
#include "features/inventory/inventory_routes.h"

#include "features/kit/screen_of.h"
#include "features/inventory/inventory_detail_screen.h"
#include "features/inventory/inventory_edit_screen.h"
#include "features/inventory/inventory_list_screen.h"

namespace tallimor {

AreaRoutes inventoryRoutes()
{
    // "/inventory/new" also fits "/inventory/:id", with "new" as the id, so keep it ahead.
    return {
        {QStringLiteral("/inventory"), QStringLiteral("Inventory"), kInventoryBranch, &screenOf<InventoryListScreen>},
        {QStringLiteral("/inventory/new"), QStringLiteral("New item"), kRootNavigator,
         &newRecordScreenOf<InventoryEditScreen>},
        {QStringLiteral("/inventory/:id"), QStringLiteral("Item"), kInventoryBranch,
         &recordScreenOf<InventoryDetailScreen>},
        {QStringLiteral("/inventory/:id/edit"), QStringLiteral("Edit item"), kRootNavigator,
         &recordScreenOf<InventoryEditScreen>},
    };
}

} // namespace tallimor

/*
 * Maps each inventory route to a function that builds its screen.
 */
#include "features/inventory/inventory_routes.h"

#include "features/common/route_parameters.h"
#include "features/inventory/inventory_detail_screen.h"
#include "features/inventory/inventory_edit_screen.h"
#include "features/inventory/inventory_list_screen.h"

namespace tallimor {

ScreenFactories inventoryScreens(ProviderContainer& container)
{
    // The functions copy this pointer and use it each time they run, so the container must outlive
    // them.
    ProviderContainer* c = &container;
    // The edit screen serves two routes: "/inventory/new" passes no id, which makes it create an
    // item, while the edit route passes the id from the path.
    return {
        {QStringLiteral("/inventory"), [c](const RouteMatch&) -> QWidget* { return new InventoryListScreen(*c); }},
        {QStringLiteral("/inventory/new"),
         [c](const RouteMatch&) -> QWidget* { return new InventoryEditScreen(*c, std::nullopt); }},
        {QStringLiteral("/inventory/:id/edit"),
         [c](const RouteMatch& match) -> QWidget* { return new InventoryEditScreen(*c, recordId(match)); }},
        {QStringLiteral("/inventory/:id"),
         [c](const RouteMatch& match) -> QWidget* { return new InventoryDetailScreen(*c, recordId(match)); }},
    };
}

} // namespace tallimor

/*
 * Loads the inventory list for a filter and single items by id through the inventory repository,
 * on the database thread, again after each refresh tick.
 */
#include "registry/inventory_providers.h"

#include "registry/providers.h"
#include "data/repositories/inventory_repository.h"

namespace tallimor {

InventoryProviders::InventoryProviders(Providers& shop)
    : inventoryListProvider(shop.refreshTickProvider, [&shop](const InventoryFilter& filter) {
          // The whole filter is copied, as the query outlives the loader's call.
          return shop.onDatabase(shop.inventoryRepoProvider,
                            [filter](InventoryRepository& repo) { return repo.all(filter.search, filter.status); });
      }),
      inventoryItemProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.inventoryRepoProvider, [id](InventoryRepository& repo) { return repo.byId(id); });
      })
{
}

} // namespace tallimor

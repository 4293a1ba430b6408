/*
 * Loads sales through the shop's sale repository: the list query needs no key, the details query
 * carries its own copy of the id, and both loaders hold a reference to the shop.
 */
#include "registry/sale_providers.h"

#include "registry/providers.h"
#include "data/repositories/sale_repository.h"

namespace tallimor {

SaleProviders::SaleProviders(Providers& shop)
    : saleListProvider(shop.refreshTickProvider, [&shop] {
          return shop.onDatabase(shop.saleRepoProvider, [](SaleRepository& repo) { return repo.all(); });
      }),
      saleDetailsProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.saleRepoProvider, [id](SaleRepository& repo) { return repo.details(id); });
      })
{
}

} // namespace tallimor

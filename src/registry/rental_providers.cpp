/*
 * Binds the rental list and rental details to repository calls run through the shop's database
 * hook; each query copies its key, while the shop is held by reference and must outlive these
 * providers.
 */
#include "registry/rental_providers.h"

#include "registry/providers.h"
#include "data/repositories/rental_repository.h"

namespace tallimor {

RentalProviders::RentalProviders(Providers& shop)
    : rentalListProvider(shop.refreshTickProvider, [&shop](const std::optional<RentalStatus>& status) {
          return shop.onDatabase(shop.rentalRepoProvider, [status](RentalRepository& repo) { return repo.all(status); });
      }),
      rentalDetailsProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.rentalRepoProvider, [id](RentalRepository& repo) { return repo.details(id); });
      })
{
}

} // namespace tallimor

/*
 * Loads customer data from three repositories: the customer one gives the list, single customers
 * and balances, while rentals and invoices come from the rental and billing ones. Each loader
 * copies its key into a call for the database thread, and a new refresh tick makes the data load
 * again.
 */
#include "registry/customer_providers.h"

#include "registry/providers.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/rental_repository.h"

namespace tallimor {

// The loaders keep a reference to the registry, which owns this object and so outlives it.
CustomerProviders::CustomerProviders(Providers& shop)
    : customerListProvider(shop.refreshTickProvider, [&shop](const std::optional<QString>& search) {
          // Copied, since the loader has returned by the time the query runs.
          return shop.onDatabase(shop.customerRepoProvider, [search](CustomerRepository& repo) { return repo.all(search); });
      }),
      customerProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.customerRepoProvider, [id](CustomerRepository& repo) { return repo.byId(id); });
      }),
      customerBalanceProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.customerRepoProvider, [id](CustomerRepository& repo) { return repo.outstandingBalanceCents(id); });
      }),
      customerRentalsProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.rentalRepoProvider, [id](RentalRepository& repo) { return repo.forCustomer(id); });
      }),
      customerInvoicesProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.billingRepoProvider, [id](BillingRepository& repo) { return repo.forCustomer(id); });
      })
{
}

} // namespace tallimor

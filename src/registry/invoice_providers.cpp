/*
 * Loads invoices through the billing repository: the list by optional status, one invoice by id,
 * and the lines and payments that go with it, all renewed by the refresh tick.
 */
#include "registry/invoice_providers.h"

#include "registry/providers.h"
#include "data/repositories/billing_repository.h"

namespace tallimor {

InvoiceProviders::InvoiceProviders(Providers& shop)
    : invoiceListProvider(shop.refreshTickProvider, [&shop](const std::optional<InvoiceStatus>& status) {
          return shop.onDatabase(shop.billingRepoProvider, [status](BillingRepository& repo) { return repo.all(status); });
      }),
      invoiceProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.billingRepoProvider, [id](BillingRepository& repo) { return repo.byId(id); });
      }),
      invoiceBundleProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          // Both reads happen in one database task, so a screen receives lines and payments
          // together or one error.
          return shop.onDatabase(shop.billingRepoProvider, [id](BillingRepository& repo) {
              return InvoiceBundle{repo.linesFor(id), repo.paymentsFor(id)};
          });
      })
{
}

} // namespace tallimor

/*
 * Connects the agreement area to the database: one loader reads the templates, the other looks up
 * a rental's agreement by rental id, and both reload when the refresh tick moves.
 */
#include "registry/agreement_providers.h"

#include "registry/providers.h"
#include "data/repositories/agreement_repository.h"

namespace tallimor {

AgreementProviders::AgreementProviders(Providers& shop)
    : agreementTemplatesProvider(shop.refreshTickProvider, [&shop] {
          return shop.onDatabase(shop.agreementRepoProvider, [](AgreementRepository& repo) { return repo.templates(); });
      }),
      rentalAgreementProvider(shop.refreshTickProvider, [&shop](const QString& rentalId) {
          // The id is copied because the call runs later, on the database thread.
          return shop.onDatabase(shop.agreementRepoProvider, [rentalId](AgreementRepository& repo) { return repo.forRental(rentalId); });
      })
{
}

} // namespace tallimor

/*
 * Stores a check-out and then, if asked, its agreement, in one task on the database thread. The
 * result tells three endings apart: a stored rental, a stored rental whose agreement failed, and
 * shortages with nothing stored. Other check-out errors are not caught here and leave the task.
 */
#include "features/rentals/checkout_submission.h"

#include "data/models/agreement_template.h"
#include "data/models/business_profile.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shortage_refused.h"
#include "registry/providers.h"

namespace tallimor {

QFuture<CheckoutOutcome> submitCheckout(Providers& providers, const CheckoutRequest& request,
                                        const Customer& customer, bool prepareAgreement, const CheckoutTarget& target)
{
    // The request, customer and target are captured by value, as the task can run after the
    // caller's references are gone.
    return providers.appDatabase().run(
        [rentals = providers.rentalRepoProvider.get(), agreements = providers.agreementRepoProvider.get(),
         settings = providers.settingsRepoProvider.get(), request,
         customer, prepareAgreement, target](AppDatabase&) {
            CheckoutOutcome outcome;
            try {
                outcome.rental = target.reservationId
                                     ? rentals->checkoutReservation(*target.reservationId, request, target.allowShortage)
                                     : rentals->checkout(request, target.allowShortage);
            } catch (const ShortageRefused& refused) {
                // Returning here keeps the agreement step from running on a rental that was never
                // stored.
                outcome.shortages = refused.shortages();
                return outcome;
            }
            if (!prepareAgreement)
                return outcome;
            try {
                // Without any template no agreement is prepared, and that is no error.
                if (const std::optional<AgreementTemplate> tmpl = agreements->defaultTemplate()) {
                    const std::optional<RentalWithDetails> details = rentals->details(outcome.rental.id);
                    // Without details or an invoice the agreement is still prepared, with a total
                    // of 0, and without details also with no items.
                    const qint64 total = details && details->invoice ? details->invoice->totalCents : 0;
                    agreements->generateForRental(settings->get(), customer, total,
                                                  details ? details->items : QList<RentalItem>{}, outcome.rental, *tmpl);
                }
            } catch (...) {
                // Kept rather than thrown: the rental is already stored, and a failed future would
                // lose its id.
                outcome.agreementError = std::current_exception();
            }
            return outcome;
        });
}

} // namespace tallimor

#include "features/rentals/return_proposal.h"

#include "core/money_bounds.h"
#include "core/money_saturated.h"
#include "data/models/composites.h"
#include "data/repositories/rental_repository.h"

#include <limits>

namespace tallimor {

ReturnProposal proposeReturn(const RentalWithDetails& details)
{
    ReturnProposal proposal;
    const Rental& rental = details.rental;
    // What is still held and was paid: a deposit partly paid back already is not offered
    // twice, and one never paid is not paid out.
    proposal.depositRefundCents = RentalRepository::refundableCents(
        RentalRepository::depositHeldCents(rental),
        details.invoice ? std::optional(details.invoice->paidCents) : std::nullopt);
    if (rental.daysUntilDue() < 0) {
        for (const RentalItem& line : details.items) {
            const qint64 charge = Money::saturatedProduct({line.rateCents, line.quantity}, std::numeric_limits<qint64>::min(),
                                                          std::numeric_limits<qint64>::max());
            proposal.lateFeeCents =
                Money::saturatedSum({proposal.lateFeeCents, charge}, -Money::kMaxAmountCents, Money::kMaxAmountCents);
        }
    }
    return proposal;
}

} // namespace tallimor

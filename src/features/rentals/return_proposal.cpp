#include "features/rentals/return_proposal.h"

#include "core/money_bounds.h"
#include "data/models/composites.h"
#include "data/repositories/rental_repository.h"

#include <algorithm>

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
            const __int128 charge = static_cast<__int128>(line.rateCents) * line.quantity;
            proposal.lateFeeCents = static_cast<qint64>(std::clamp<__int128>(
                proposal.lateFeeCents + charge, -Money::kMaxAmountCents, Money::kMaxAmountCents));
        }
    }
    return proposal;
}

} // namespace tallimor

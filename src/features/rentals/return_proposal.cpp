#include "features/rentals/return_proposal.h"

#include "core/money_bounds.h"
#include "data/models/composites.h"

#include <algorithm>

namespace tallimor {

ReturnProposal proposeReturn(const RentalWithDetails& details)
{
    ReturnProposal proposal;
    const Rental& rental = details.rental;
    // What is still held: a deposit partly paid back already is not offered twice.
    proposal.depositRefundCents = std::max<qint64>(rental.depositCents - rental.depositRefundedCents, 0);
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

#pragma once
#include <QtGlobal>

namespace tallimor {

struct RentalWithDetails;

// What the return screen writes into its fields the first time it shows a rental: the
// deposit still held back, as far as the customer paid it, and, once the due day has passed, one unit's charge of every line as
// the late fee, however many days late.
struct ReturnProposal {
    qint64 lateFeeCents = 0;
    qint64 depositRefundCents = 0;
};

ReturnProposal proposeReturn(const RentalWithDetails& details);

} // namespace tallimor

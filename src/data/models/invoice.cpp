/*
 * Maps an Invoice to its row in invoices and works out what to show from it: the status that holds
 * at this moment and the balance still owed. Both are computed on each call from the stored
 * amounts, and neither writes anything back.
 */
#include "data/models/invoice.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/models/record_table.h"

#include <algorithm>
#include <array>

namespace tallimor {

namespace {

using I = Invoice;
// The customer reference and both dates are required when a row is read; source_id may be NULL.
constexpr std::array kFields{
    column<&I::id>("id", Key),
    column<&I::number>("number", NoDefault),
    column<&I::customerId>("customer_id").refersTo("customers"),
    column<&I::source>("source"),
    column<&I::sourceId>("source_id"),
    column<&I::status>("status"),
    column<&I::issueDate>("issue_date", Needed),
    column<&I::dueDate>("due_date", Needed),
    money<&I::subtotalCents>("subtotal_cents"),
    money<&I::discountCents>("discount_cents"),
    money<&I::taxCents>("tax_cents"),
    money<&I::feesCents>("fees_cents"),
    money<&I::totalCents>("total_cents"),
    money<&I::paidCents>("paid_cents"),
    column<&I::notes>("notes"),
    column<&I::createdAt>("created_at"),
};

} // namespace

TALLIMOR_STORED_RECORD(Invoice, "invoices", kFields)

Invoice Invoice::copyWith(const Changes& changes) const
{
    // An absent change keeps the current value. The total is not recomputed, so a caller changing
    // the subtotal, tax or fees must pass the matching total too.
    Invoice copy = *this;
    copy.status = changes.status.value_or(status);
    copy.subtotalCents = changes.subtotalCents.value_or(subtotalCents);
    copy.taxCents = changes.taxCents.value_or(taxCents);
    copy.feesCents = changes.feesCents.value_or(feesCents);
    copy.totalCents = changes.totalCents.value_or(totalCents);
    copy.paidCents = changes.paidCents.value_or(paidCents);
    return copy;
}

InvoiceStatus Invoice::deriveStatus() const
{
    if (status == InvoiceStatus::refunded)
        return InvoiceStatus::refunded;
    // Without the check on the total, an invoice for 0 with nothing paid would count as paid.
    if (totalCents > 0 && paidCents >= totalCents)
        return InvoiceStatus::paid;
    // Tested before the due date, so 4000 paid of 10000 shows as partial even when late.
    if (paidCents > 0)
        return InvoiceStatus::partial;
    // Nothing owed is never late.
    if (totalCents > 0 && Clock::now() > dates::endOfDay(dueDate))
        return InvoiceStatus::overdue;
    // Any other stored status ends up as sent, including a stored paid with no payment behind it.
    return status == InvoiceStatus::draft ? InvoiceStatus::draft : InvoiceStatus::sent;
}

qint64 Invoice::balanceCents() const
{
    constexpr qint64 upper = qint64(1) << 62;
    // A refunded invoice asks for nothing, whatever is left of its payments.
    if (status == InvoiceStatus::refunded)
        return 0;
    // Overpayment gives 0: a total of 10000 with 12000 paid owes nothing.
    return std::clamp<qint64>(totalCents - paidCents, 0, upper);
}

} // namespace tallimor

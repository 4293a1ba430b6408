/*
 * Builds the labelled rows of the totals block from the amounts stored on the invoice, without
 * adding them up again.
 */
#include "data/models/invoice_totals.h"

#include "data/models/invoice.h"

namespace tallimor {

QList<InvoiceTotalRow> invoiceTotalRows(const Invoice& invoice)
{
    QList<InvoiceTotalRow> rows{{QStringLiteral("Subtotal"), invoice.subtotalCents}};
    // Stored as a positive amount and shown negated: 500 becomes -500.
    if (invoice.discountCents > 0)
        rows.append({QStringLiteral("Discount"), -invoice.discountCents});
    if (invoice.taxCents > 0)
        rows.append({QStringLiteral("Tax"), invoice.taxCents});
    rows.append({QStringLiteral("Total"), invoice.totalCents, true});
    rows.append({QStringLiteral("Paid"), invoice.paidCents});
    // Comes from balanceCents, so an overpayment shows 0.
    rows.append({QStringLiteral("Balance due"), invoice.balanceCents(), true});
    return rows;
}

} // namespace tallimor

/*
 * Maps an InvoiceLine to its row in invoice_lines; the reference to invoices cascades, so lines go
 * with their invoice, and no column appears in spreadsheets.
 */
#include "data/models/invoice_line.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using L = InvoiceLine;
constexpr std::array kFields{
    column<&L::id>("id", Key),
    column<&L::invoiceId>("invoice_id").refersTo("invoices", true),
    column<&L::description>("description", NoDefault),
    column<&L::quantity>("quantity"),
    money<&L::unitPriceCents>("unit_price_cents"),
    column<&L::kind>("kind"),
};

} // namespace

TALLIMOR_STORED_RECORD(InvoiceLine, "invoice_lines", kFields)

} // namespace tallimor

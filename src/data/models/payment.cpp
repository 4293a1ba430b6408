/*
 * Maps a Payment to its row in payments; rows cascade with their invoice, and amount_cents is
 * declared without a default because the program always writes it.
 */
#include "data/models/payment.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using P = Payment;
constexpr std::array kFields{
    column<&P::id>("id", Key),
    column<&P::invoiceId>("invoice_id").refersTo("invoices", true),
    money<&P::amountCents>("amount_cents", NoDefault),
    column<&P::method>("method"),
    column<&P::reference>("reference"),
    column<&P::note>("note"),
    column<&P::paidAt>("paid_at"),
    column<&P::isRefund>("is_refund"),
};

} // namespace

TALLIMOR_STORED_RECORD(Payment, "payments", kFields)

} // namespace tallimor

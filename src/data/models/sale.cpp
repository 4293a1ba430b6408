/*
 * Maps each member of Sale to its column in the sales table, in one compile-time list that the
 * macro at the end takes together with the table name.
 */
#include "data/models/sale.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using S = Sale;
constexpr std::array kFields{
    column<&S::id>("id", Key),
    column<&S::customerId>("customer_id").refersTo("customers"),
    column<&S::invoiceId>("invoice_id").refersTo("invoices"),
    column<&S::status>("status"),
    column<&S::saleDate>("sale_date", Needed),
    column<&S::notes>("notes"),
    column<&S::createdAt>("created_at"),
};

} // namespace

TALLIMOR_STORED_RECORD(Sale, "sales", kFields)

} // namespace tallimor

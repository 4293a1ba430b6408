/*
 * Maps the two invoice paths to their titles and screen factories, both on kInvoicesBranch; the
 * path with an :id goes through recordScreenOf instead of screenOf.
 */
#include "features/invoices/invoice_routes.h"

#include "features/kit/screen_of.h"
#include "features/invoices/invoice_detail_screen.h"
#include "features/invoices/invoice_list_screen.h"

namespace tallimor {

AreaRoutes invoiceRoutes()
{
    return {
        {QStringLiteral("/invoices"), QStringLiteral("Invoices"), kInvoicesBranch, &screenOf<InvoiceListScreen>},
        {QStringLiteral("/invoices/:id"), QStringLiteral("Invoice"), kInvoicesBranch,
         &recordScreenOf<InvoiceDetailScreen>},
    };
}

} // namespace tallimor

/*
 * Maps the two invoice paths to functions that each create a new screen when called.
 */
#include "features/invoices/invoice_routes.h"

#include "features/common/route_parameters.h"
#include "features/invoices/invoice_detail_screen.h"
#include "features/invoices/invoice_list_screen.h"

namespace tallimor {

ScreenFactories invoiceScreens(ProviderContainer& container)
{
    // The factories keep this pointer after the call returns, so the container must outlive them.
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/invoices"), [c](const RouteMatch&) -> QWidget* { return new InvoiceListScreen(*c); }},
        {QStringLiteral("/invoices/:id"),
         [c](const RouteMatch& match) -> QWidget* { return new InvoiceDetailScreen(*c, recordId(match)); }},
    };
}

} // namespace tallimor

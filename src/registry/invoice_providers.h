#pragma once
#include "data/models/composites.h"
#include "data/models/enums.h"
#include "data/models/invoice.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// The invoice list, each invoice, its lines and payments.
// Reached through Providers::invoices(); a screen includes only the areas it uses.
class InvoiceProviders {
public:
    explicit InvoiceProviders(Providers& shop);

    // No screen watches it (see above).
    AsyncFamily<std::optional<InvoiceStatus>, QList<Invoice>> invoiceListProvider;
    AsyncFamily<QString, std::optional<Invoice>> invoiceProvider;
    AsyncFamily<QString, InvoiceBundle> invoiceBundleProvider;
};

} // namespace tallimor

#pragma once
#include "data/models/enums.h"

#include <functional>
#include <optional>

namespace tallimor {

class AppBar;
class ProviderContainer;

// "Export CSV…" of the invoice list: the invoices whose derived status is the chip `shown`
// gives (all without one), or every invoice, each with its totals and derived status.
void addInvoiceCsvMenu(AppBar* bar, ProviderContainer& container, std::function<std::optional<InvoiceStatus>()> shown);

} // namespace tallimor

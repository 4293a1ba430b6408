#pragma once

namespace tallimor {

class AppBar;
class ProviderContainer;

// "Export CSV…" of the invoice list: every invoice with its totals and derived status.
void addInvoiceCsvMenu(AppBar* bar, ProviderContainer& container);

} // namespace tallimor

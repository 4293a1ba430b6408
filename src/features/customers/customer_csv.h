#pragma once

namespace tallimor {

class AppBar;
class ProviderContainer;

// "Export CSV…" and "Import CSV…" of the customer list.
void addCustomerCsvMenu(AppBar* bar, ProviderContainer& container);

} // namespace tallimor

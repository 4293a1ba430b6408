#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace tallimor {

class AppBar;
class ProviderContainer;

// "Export CSV…" and "Import CSV…" of the customer list: the customers the search `shown`
// gives finds (all without one), or every customer.
void addCustomerCsvMenu(AppBar* bar, ProviderContainer& container, std::function<std::optional<QString>()> shown);

} // namespace tallimor

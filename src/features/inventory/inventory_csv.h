#pragma once

namespace tallimor {

class AppBar;
class ProviderContainer;

// "Export CSV…" and "Import CSV…" of the inventory list: every item out, new items in
// (arriving available).
void addInventoryCsvMenu(AppBar* bar, ProviderContainer& container);

} // namespace tallimor

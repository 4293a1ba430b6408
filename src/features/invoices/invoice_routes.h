#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// The Invoices area: the list and an invoice's page.
ScreenFactories invoiceScreens(ProviderContainer& container);

} // namespace tallimor

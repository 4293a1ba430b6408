#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// "/customers" and the customer pages below it.
ScreenFactories customerScreens(ProviderContainer& container);

} // namespace tallimor

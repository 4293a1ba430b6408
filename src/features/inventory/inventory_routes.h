#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// "/inventory" and the item pages below it.
ScreenFactories inventoryScreens(ProviderContainer& container);

} // namespace tallimor

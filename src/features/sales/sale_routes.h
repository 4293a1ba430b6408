#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// The list, record-sale and detail screens of the Sales area.
ScreenFactories saleScreens(ProviderContainer& container);

} // namespace tallimor

#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// "/dashboard", the first page of the shell.
ScreenFactories dashboardScreens(ProviderContainer& container);

} // namespace tallimor

#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// Every screen of the program by route pattern: the session's and each area's. Routes not
// named here show their placeholder page.
ScreenFactories appScreens(ProviderContainer& container);

} // namespace tallimor

#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// The account screen ("/settings").
ScreenFactories accountScreens(ProviderContainer& container);

} // namespace tallimor

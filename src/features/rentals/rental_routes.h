#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// The list, check-out, detail and return screens of the Rentals area.
ScreenFactories rentalScreens(ProviderContainer& container);

} // namespace tallimor

#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// The reservations' list, editor (new, edit, and new from an item's page), detail and
// pickup check-out.
ScreenFactories reservationScreens(ProviderContainer& container);

} // namespace tallimor

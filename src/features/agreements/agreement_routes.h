#pragma once
#include "navigation/build_router.h"

namespace tallimor {

class ProviderContainer;

// The agreement templates ("/settings/agreements") and a rental's agreement, signed on
// screen ("/rentals/:id/agreement").
ScreenFactories agreementScreens(ProviderContainer& container);

} // namespace tallimor

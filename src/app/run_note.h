#pragma once
#include "core/run_marker.h"

#include <memory>

namespace tallimor {

class ShopInstance;

// This run's marker for the shop it holds, written once the shop is ours; the earlier run's
// details, when it did not end cleanly, wait for the account screen.
std::unique_ptr<RunMarker> markThisRun(const ShopInstance& shop);

} // namespace tallimor

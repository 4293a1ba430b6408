#pragma once
#include "data/models/composites.h"
#include "data/models/enums.h"
#include "data/models/rental.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// The rental list and each rental with its lines.
// Reached through Providers::rentals(); a screen includes only the areas it uses.
class RentalProviders {
public:
    explicit RentalProviders(Providers& shop);

    // No screen watches it (see above).
    AsyncFamily<std::optional<RentalStatus>, QList<Rental>> rentalListProvider;
    AsyncFamily<QString, std::optional<RentalWithDetails>> rentalDetailsProvider;
};

} // namespace tallimor

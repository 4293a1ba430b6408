#pragma once
#include "data/models/composites.h"
#include "data/models/sale.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// The sale list and each sale with its lines.
// Reached through Providers::sales(); a screen includes only the areas it uses.
class SaleProviders {
public:
    explicit SaleProviders(Providers& shop);

    // No screen watches it (see above).
    AsyncProvider<QList<Sale>> saleListProvider;
    AsyncFamily<QString, std::optional<SaleWithDetails>> saleDetailsProvider;
};

} // namespace tallimor

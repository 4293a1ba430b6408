/*
 * Builds the registry over a shared database, and raises the tick that its data providers watch.
 */
#include "registry/provider_container.h"

#include "registry/providers.h"

namespace tallimor {

// The registry keeps a reference to the tick, so the tick is declared first: built before the
// registry and destroyed after it.
ProviderContainer::ProviderContainer(std::shared_ptr<AppDatabase> database)
    : m_refreshTick(0), m_providers(std::make_unique<Providers>(std::move(database), m_refreshTick))
{
}

ProviderContainer::~ProviderContainer() = default;

AppDatabase& ProviderContainer::appDatabase() const
{
    return m_providers->appDatabase();
}

void refreshAll(ProviderContainer& container)
{
    IntStateProvider& tick = container.refreshTick();
    tick.set(tick.value() + 1);
}

} // namespace tallimor

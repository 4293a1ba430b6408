#pragma once
#include "providers/int_state_provider.h"

#include <memory>

namespace tallimor {

class AppDatabase;
class Providers;

// The one provider container of the run, created at start-up around the whole screen
// tree and alive until the program ends. Its only override is the open database, so
// every repository shares it. It owns the refresh tick and the registry of providers.
class ProviderContainer {
public:
    explicit ProviderContainer(std::shared_ptr<AppDatabase> database = nullptr);
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // Throws std::logic_error "appDatabaseProvider must be overridden" without the override.
    AppDatabase& appDatabase() const;
    IntStateProvider& refreshTick() { return m_refreshTick; }
    Providers& providers() { return *m_providers; }
    const Providers& providers() const { return *m_providers; }

private:
    IntStateProvider m_refreshTick;
    std::unique_ptr<Providers> m_providers;
};

// Called after every change to stored data that succeeded: raises the tick by one, so
// every data provider loads again (at once when watched, else on next use).
void refreshAll(ProviderContainer& container);

} // namespace tallimor

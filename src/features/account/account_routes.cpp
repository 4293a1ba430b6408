/*
 * Maps "/settings" to a factory that makes a new AccountScreen on each call; the container must
 * outlive the returned factories.
 */
#include "features/account/account_routes.h"

#include "features/account/account_screen.h"

namespace tallimor {

ScreenFactories accountScreens(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/settings"), [c](const RouteMatch&) -> QWidget* { return new AccountScreen(*c); }},
    };
}

} // namespace tallimor

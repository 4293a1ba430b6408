#pragma once
// How the router follows the session: the status its redirect reads, and the pages of the
// two session routes. For the user-interface side only (it builds screens).
#include "navigation/build_router.h"
#include "navigation/redirect.h"
#include "auth/auth_controller.h"
#include "features/session/login_screen.h"
#include "features/session/offline_screen.h"
#include "providers/change_counter.h"
#include "registry/provider_container.h"
#include "registry/providers.h"

namespace tallimor {

inline SessionStatus sessionStatus(const AuthController& controller)
{
    return sessionStatusOf(controller.state());
}

// Reading it the first time builds the controller, which starts restoring the session.
inline Router::StatusReader sessionStatusReader(ProviderContainer& container)
{
    return [&container] { return sessionStatus(*container.providers().authControllerProvider.get()); };
}

// The router's refresh signal: the counter that goes up on every change of the session.
inline Watchable* sessionSignal(ProviderContainer& container)
{
    return container.providers().authListenableProvider.get().get();
}

// "/login" and "/offline", to merge into the screens given to buildRouter.
inline ScreenFactories sessionScreens(ProviderContainer& container)
{
    const auto controller = [&container]() -> AuthController& { return *container.providers().authControllerProvider.get(); };
    return {
        {QStringLiteral("/login"), [controller](const RouteMatch&) -> QWidget* { return new LoginScreen(controller()); }},
        {QStringLiteral("/offline"), [controller](const RouteMatch&) -> QWidget* { return new OfflineScreen(controller()); }},
    };
}

} // namespace tallimor

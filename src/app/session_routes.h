#pragma once
// How the router follows the session: the status its redirect reads, and the routes of the
// pages that follow it. For the user-interface side only (it builds screens).
#include "navigation/area_routes.h"
#include "navigation/redirect.h"
#include "navigation/router.h"
#include "navigation/splash.h"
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

// The pages that follow the session: each drops every other page when it shows.
inline AreaRoutes sessionRoutes()
{
    const auto controller = [](ProviderContainer& container) -> AuthController& {
        return *container.providers().authControllerProvider.get();
    };
    return {
        {QStringLiteral("/splash"), QString(), kRootNavigator,
         [](ProviderContainer&, const RouteMatch&) -> QWidget* { return new Splash; }, true},
        {QStringLiteral("/offline"), QStringLiteral("Can't reach Tallimor"), kRootNavigator,
         [controller](ProviderContainer& c, const RouteMatch&) -> QWidget* { return new OfflineScreen(controller(c)); },
         true},
        {QStringLiteral("/login"), QStringLiteral("Sign in to Tallimor"), kRootNavigator,
         [controller](ProviderContainer& c, const RouteMatch&) -> QWidget* { return new LoginScreen(controller(c)); },
         true},
    };
}

} // namespace tallimor

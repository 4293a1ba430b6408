#pragma once
#include "providers/async_value.h"

#include <QString>
#include <optional>

namespace tallimor {

// What the session controller knows about the owner right now, as far as the router cares.
enum class SessionStatus { loading, error, signedIn, signedOut };

// Where a request for `location` really goes, given the session: the splash screen while the
// session is being restored, the offline screen while it is in error, otherwise the login
// screen for nobody and every page but the login screen for the signed-in owner. Answers
// `location` itself when it may be shown.
QString redirect(SessionStatus status, const QString& location);

// The status of a session held as "loading, or the signed-in user or none, or an error".
// Loading counts as loading even while it keeps an earlier user (a retry).
template <typename User>
SessionStatus sessionStatusOf(const AsyncValue<std::optional<User>>& state)
{
    if (state.isLoading())
        return SessionStatus::loading;
    if (state.hasError())
        return SessionStatus::error;
    return state.data() && state.data()->has_value() ? SessionStatus::signedIn : SessionStatus::signedOut;
}

} // namespace tallimor

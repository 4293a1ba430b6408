#pragma once
#include "auth/auth_user.h"

#include <QFuture>
#include <optional>

namespace tallimor {

// What the session controller asks of the account service. Every operation runs on the UI
// thread and answers through its future; failures travel as the future's exception.
class AuthService {
public:
    virtual ~AuthService() = default;

    // Signs in with the e-mail (surrounding spaces ignored) and the password as typed.
    // Fails with AuthApiError carrying a message fit to show, AuthConnectivityException
    // when the credentials were accepted but the profile could not be read, or any other
    // error unchanged.
    virtual QFuture<AuthUser> signIn(const QString& email, const QString& password) = 0;
    // The account of the session an earlier run left, or none when there is no session.
    // Fails with AuthConnectivityException, or SessionEndedError when the service no longer
    // accepts the session.
    virtual QFuture<std::optional<AuthUser>> restore() = 0;
    // The current account read again, or none when nobody is signed in. Fails with
    // AuthConnectivityException, or SessionEndedError when the service no longer accepts
    // the session.
    virtual QFuture<std::optional<AuthUser>> refresh() = 0;
    // Ends the session here and, when reachable, at the service. Fails only when the local
    // cache cannot be cleared.
    virtual QFuture<void> signOut() = 0;
};

} // namespace tallimor

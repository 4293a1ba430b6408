#pragma once
#include "auth/auth_user.h"
#include "providers/async_notifier.h"

#include <QFuture>
#include <functional>
#include <memory>
#include <optional>

namespace tallimor {

class AppDatabase;
class AuthService;
class SessionEndedError;

// The session: loading while it is being found out, the signed-in account or none, or an
// error when the account could not be confirmed (the offline state). The router follows it.
//
// The first state is loading; the restore of the remembered session starts from the event
// loop right after construction. Every account that comes back is mirrored into the local
// business profile (only the fields the account supplies; the invoice counter is never
// written), and the refresh tick goes up so every data provider reloads.
//
// Operations answer when they are over; they never run two at once for one user action
// (the screens disable their buttons meanwhile).
//
// It is given only what it needs: the account service, the database the business profile
// lives in, and what raises the refresh tick (the provider registry passes its tick; the
// controller knows nothing of the registry).
class AuthController : public AsyncNotifier<std::optional<AuthUser>> {
public:
    AuthController(std::shared_ptr<AuthService> service, std::shared_ptr<AppDatabase> database,
                   std::function<void()> raiseRefreshTick, QObject* parent = nullptr);
    ~AuthController() override;

    // The signed-in account, or null.
    const AuthUser* user() const;
    // Why the owner is signed out without having signed out (the service refused the
    // remembered session), for the sign-in screen to say; empty otherwise.
    QString signedOutReason() const { return m_signedOutReason; }

    // The state stays signed out while it runs. Then the account, or — when the profile
    // could not be read — the error state. Every failure also fails the future, so the
    // login screen can show it.
    QFuture<void> signIn(const QString& email, const QString& password);
    // Signed out, after the service has ended the session.
    QFuture<void> signOut();
    // Loading, then the outcome of restoring the session again.
    QFuture<void> retry();
    // Reads the signed-in account again without a loading step: the new account, the error
    // state when unreachable, signed out when the service has ended the session; any other
    // failure changes nothing. Does nothing unless signed in. Never fails.
    QFuture<void> refresh();

private:
    QFuture<void> restoreSession();
    // Copies the account into business_profile, then raises the refresh tick.
    QFuture<void> mirror(const AuthUser& user);
    // Mirrors `user`, then makes it the state, unless the owner has signed out since
    // `signOutsAtStart` was read. A failed mirror fails the answer and leaves the state as
    // it was.
    QFuture<void> adopt(const AuthUser& user, quint64 signOutsAtStart);

    std::shared_ptr<AuthService> m_service;
    std::shared_ptr<AppDatabase> m_database;
    std::function<void()> m_raiseRefreshTick;
    // Sign-outs begun so far: an account read before one must not bring the session back.
    quint64 m_signOuts = 0;
    QString m_signedOutReason;
    // Signed out because the service refused the session.
    void endSession(const SessionEndedError& ended);
};

} // namespace tallimor

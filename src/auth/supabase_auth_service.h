#pragma once
#include "auth/auth_service.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace tallimor {

class AppDatabase;
class SupabaseClient;
struct SupabaseUser;

// The account service over the hosted service's client. It keeps no state of its own: the
// session is the client's, and the one-row `auth_session` cache (the account as JSON, never
// a token) is written after every profile read and deleted when the session ends. The
// cache is written on the database thread, never read back.
//
// A remembered session that the service refuses (its refresh token spent or revoked) is
// gone: the client forgets it, the cache is deleted, and restore() and refresh() fail with
// SessionEndedError. Only an unanswered or unusable profile read counts as a connectivity
// failure; a refused access token is not one.
class SupabaseAuthService final : public QObject, public AuthService {
    Q_OBJECT
public:
    SupabaseAuthService(SupabaseClient& client, std::shared_ptr<AppDatabase> database, QObject* parent = nullptr);

    QFuture<AuthUser> signIn(const QString& email, const QString& password) override;
    QFuture<std::optional<AuthUser>> restore() override;
    QFuture<std::optional<AuthUser>> refresh() override;
    // Clears the cache, then lets the client forget the session and tell the service; the
    // answer does not wait for the service, which may be out of reach.
    QFuture<void> signOut() override;

private:
    // Reads the profile row, builds the account and writes the cache. A sign-out begun
    // meanwhile ends it with SessionEndedError, and the cache stays deleted. An access token
    // the read is refused with (401) is refreshed once (`afterRefresh` then) and the read made
    // again; refused again, or the refresh refused, the session has ended.
    QFuture<AuthUser> load(const SupabaseUser& user, bool afterRefresh = false);
    QFuture<void> deleteCache();
    QFuture<std::optional<AuthUser>> signedOut();

    QPointer<SupabaseClient> m_client;
    std::shared_ptr<AppDatabase> m_database;
    quint64 m_signOuts = 0;
};

// The service's sign-in messages in the program's words: "invalid login" (any case) is
// "Wrong email or password.", "email not confirmed" asks to confirm the address first;
// anything else is kept.
QString friendly(const QString& message);

} // namespace tallimor

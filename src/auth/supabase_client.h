#pragma once
#include "auth/supabase_session.h"

#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace tallimor {

struct HttpAnswer;

// Client of the hosted account service's public HTTP API: password sign-in, refresh of
// the session, sign-out and the read of one `accounts` row. It keeps the current session
// and persists it in a file of the application's config folder (mode 0600), so a session
// from an earlier run is the current session right after construction; restoring reads
// only that file and sends nothing.
//
// Every operation is asynchronous and runs on the thread that owns the client. Futures
// fail with the errors of auth_errors.h:
//   AuthApiError            the service refused an auth request (wrong password, spent
//                           refresh token, …) or there is no session;
//   ServiceUnreachableError no answer: connection refused, time limit passed, network down;
//   ServiceResponseError    an answer that cannot be used (malformed JSON, server error,
//                           refused table read, more than one row, a redirect to another
//                           server, an answer larger than any the service gives).
// Requests follow redirects only within the base URL's origin, so the password and the
// tokens never reach another server.
// E-mail and password are sent exactly as given; trimming is the caller's business.
// Destroying the client cancels the futures of its unfinished operations.
class SupabaseClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        QUrl baseUrl;
        QString publishableKey;
        QString sessionFilePath;                         // empty: defaultSessionFilePath()
        // Each covers the whole exchange, redirects included.
        std::chrono::milliseconds tableReadLimit{8000};  // the whole `accounts` read
        std::chrono::milliseconds authRequestLimit{15000}; // each auth request
        // The build-time settings of config.h.
        static Options fromConfig();
    };

    explicit SupabaseClient(QObject* parent = nullptr);
    explicit SupabaseClient(Options options, QObject* parent = nullptr);
    ~SupabaseClient() override;

    // The run's client, created once at start-up (parented to the application object).
    static SupabaseClient& initialize(Options options = Options::fromConfig());
    // The client made by initialize(), or null before that.
    static SupabaseClient* instance();
    // "<config folder>/account-session.json".
    static QString defaultSessionFilePath();

    // The current session, also when its access token has expired: it is refreshed when
    // next needed.
    std::optional<SupabaseSession> currentSession() const;
    std::optional<SupabaseUser> currentUser() const;

    // Signs in and keeps the new session.
    QFuture<SupabaseSession> signInWithPassword(const QString& email, const QString& password);
    // Exchanges the refresh token for a new pair (the spent token is forgotten). If the
    // service refuses the token (any 4xx answer but 408 and 429, whatever its body), the
    // session is forgotten too. Concurrent callers share one request, since a refresh
    // token is good for one exchange only.
    QFuture<SupabaseSession> refreshSession();
    // Forgets the session at once, then tells the service. Never fails: when the service
    // cannot be reached the session is gone locally all the same.
    QFuture<void> signOut();
    // SELECT * FROM accounts WHERE id = userId, as the signed-in user (refreshing an expired
    // access token first), within tableReadLimit: the row, or none when there is no row.
    QFuture<std::optional<QJsonObject>> fetchAccountRow(const QString& userId);

Q_SIGNALS:
    // The current session was replaced, refreshed or forgotten.
    void sessionChanged();

private:
    struct Call;
    using AnswerHandler = std::function<void(const HttpAnswer&, std::exception_ptr)>;
    using TokenHandler = std::function<void(const QString& bearer, std::exception_ptr)>;
    using SessionHandler = std::function<void(const SupabaseSession&, std::exception_ptr)>;

    void send(const Call& call, AnswerHandler handler);
    void withAccessToken(TokenHandler handler);
    void startRefresh(SessionHandler handler);
    void finishRefresh(const HttpAnswer* answer, std::exception_ptr error, quint64 generation);
    void adoptSession(const SupabaseSession& session);
    void forgetSession();
    QUrl endpoint(const QString& path) const;

    Options m_options;
    QNetworkAccessManager* m_network; // owned (child)
    std::optional<SupabaseSession> m_session;
    quint64 m_generation = 0; // bumped on sign-in and sign-out; a stale refresh is dropped
    std::vector<SessionHandler> m_refreshWaiters; // non-empty while a refresh is in flight
};

} // namespace tallimor

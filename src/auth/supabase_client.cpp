/*
 * Talks HTTP to the account service and holds the current session in memory and in a file. Each
 * request is a Call given to send, which passes its handler either an answer or an error; the
 * handler parses the answer and settles a promise. Row reads first go through withAccessToken,
 * which renews an expired session, and refreshes asked for at the same time share one exchange
 * through m_refreshWaiters. m_generation rises on every sign-in and whenever the session is
 * forgotten, so a refresh answer that belongs to an earlier session is dropped.
 */
#include "auth/supabase_client.h"

#include "auth/auth_errors.h"
#include "config.h"
#include "core/clock.h"
#include "core/network_support.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QUrlQuery>

namespace tallimor {

// When a request fails, handlers receive this with status 0 and no body beside the error, so they
// must look at the error before the answer.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    bool isSuccess() const { return status >= 200 && status < 300; }
};

// What send needs for one request. The call sites fill it by position, so a new or moved member
// must be matched in each of them.
struct SupabaseClient::Call {
    QByteArray verb;
    QString path;
    QUrlQuery query;
    QByteArray body; // JSON; null for none
    QString bearer;  // empty: no Authorization header
    std::chrono::milliseconds limit;
};

namespace {

// A session, an error or one `accounts` row is a few KiB; far more is not the service.
constexpr qint64 kMaxAnswerBytes = 256 * 1024;

// The guarded pointer turns null when the client is destroyed, including when its parent, the
// application object, deletes it.
QPointer<SupabaseClient>& sharedClient()
{
    static QPointer<SupabaseClient> client;
    return client;
}

// Going through the JSON writer escapes quotes and backslashes, so a password containing them
// still gives a valid body.
QByteArray jsonBody(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Password sign-in and token refresh post to the same path; this query item tells the service
// which of the two is meant.
QUrlQuery grantQuery(const QString& grantType)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("grant_type"), grantType);
    return query;
}

// Explains an exchange that gave no usable answer. The guard's own refusal is looked at first,
// because it knows why the exchange was stopped; Qt's error code decides only when there was none.
std::exception_ptr failureFrom(const QNetworkReply& reply)
{
    using Reason = ServiceUnreachableError::Reason;
    switch (refusalOf(reply)) {
    case ExchangeRefusal::OtherOrigin:
        return std::make_exception_ptr(ServiceResponseError(
            ServiceResponseError::Reason::RedirectRefused, 0,
            QStringLiteral("The account service tried to send Tallimor to another address, so nothing was sent there.")));
    case ExchangeRefusal::TooLarge:
        return std::make_exception_ptr(ServiceResponseError(
            ServiceResponseError::Reason::AnswerTooLarge, 0,
            QStringLiteral("The account service sent far more than an answer should be, so Tallimor stopped reading it.")));
    case ExchangeRefusal::TimedOut:
        return std::make_exception_ptr(ServiceUnreachableError(Reason::TimedOut, reply.errorString()));
    case ExchangeRefusal::None:
        break;
    }
    Reason reason = Reason::NetworkFailure;
    // Qt reports a transfer timeout as a cancelled operation, so both codes count as timed out.
    // Codes not listed here, such as an unknown host, stay a general network failure.
    if (reply.error() == QNetworkReply::TimeoutError || reply.error() == QNetworkReply::OperationCanceledError)
        reason = Reason::TimedOut;
    else if (reply.error() == QNetworkReply::ConnectionRefusedError)
        reason = Reason::ConnectionRefused;
    return std::make_exception_ptr(ServiceUnreachableError(reason, reply.errorString()));
}

std::optional<QJsonDocument> parseJson(const QByteArray& body)
{
    // An empty body is a parse error too, so it gives none and not an empty document.
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

[[noreturn]] void throwMalformed(int status)
{
    // The status travels along because signInFailure treats a malformed 2xx answer differently
    // from other malformed ones.
    throw ServiceResponseError(ServiceResponseError::Reason::MalformedBody, status,
                               QStringLiteral("The account service sent an answer that could not be read."));
}

// The service's own message: the first present of the keys the known error shapes use.
QString messageOf(const QJsonObject& object, int status)
{
    for (const char* key : {"msg", "message", "error_description", "error"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        // An empty or non-text value is passed over: {"msg": "", "error": "invalid_grant"} gives
        // "invalid_grant".
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return QStringLiteral("The account service refused the request (HTTP %1).").arg(status);
}

QString errorCodeOf(const QJsonObject& object)
{
    for (const char* key : {"error_code", "error", "code"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Only text counts, so a numeric "code" such as 400 is skipped; if no key holds text, the
        // result is empty.
        if (value.isString())
            return value.toString();
    }
    return QString();
}

[[noreturn]] void throwServerError(const HttpAnswer& answer, const std::optional<QJsonDocument>& document)
{
    // A JSON object supplies its own message; an HTML page sent with a 502 gives "The account
    // service failed (HTTP 502)." instead.
    const QString message = document && document->isObject()
                                ? messageOf(document->object(), answer.status)
                                : QStringLiteral("The account service failed (HTTP %1).").arg(answer.status);
    throw ServiceResponseError(ServiceResponseError::Reason::ServerError, answer.status, message);
}

// A non-2xx answer of an auth endpoint: 4xx is the service refusing us.
[[noreturn]] void throwAuthFailure(const HttpAnswer& answer)
{
    const auto document = parseJson(answer.body);
    // Tested before the shape of the body, so that a 502 with an unreadable page counts as a
    // server error and not as a malformed answer.
    if (answer.status >= 500)
        throwServerError(answer, document);
    // Only a 4xx with a JSON object is reported as a refusal; a 404 with an HTML page, for
    // instance, is malformed.
    if (answer.status < 400 || !document || !document->isObject())
        throwMalformed(answer.status);
    const QJsonObject object = document->object();
    throw AuthApiError(messageOf(object, answer.status), answer.status, errorCodeOf(object));
}

// A token answer: both tokens, the expiry and (except on refresh, where the old one stays)
// the user.
SupabaseSession sessionFromAnswer(const HttpAnswer& answer, const std::optional<SupabaseUser>& knownUser)
{
    if (!answer.isSuccess())
        throwAuthFailure(answer);
    const auto document = parseJson(answer.body);
    if (!document || !document->isObject())
        throwMalformed(answer.status);
    const QJsonObject object = document->object();
    SupabaseSession session;
    session.accessToken = object.value(QStringLiteral("access_token")).toString();
    session.refreshToken = object.value(QStringLiteral("refresh_token")).toString();
    // Expiry on our own clock when the service says how long; its clock may differ.
    const QJsonValue expiresIn = object.value(QStringLiteral("expires_in"));
    const QJsonValue expiresAt = object.value(QStringLiteral("expires_at"));
    // With expires_in 3600 and a local clock at 1000000 seconds, the session expires at 1003600.
    // The absolute expires_at is used only when the duration is missing.
    if (expiresIn.isDouble())
        session.expiresAt = Clock::now().toSecsSinceEpoch() + expiresIn.toInteger();
    else if (expiresAt.isDouble())
        session.expiresAt = expiresAt.toInteger();
    // A missing user becomes an empty object, so the test for an id fails and the known user, if
    // there is one, takes its place.
    const QJsonObject user = object.value(QStringLiteral("user")).toObject();
    if (user.value(QStringLiteral("id")).isString())
        session.user = SupabaseUser{user.value(QStringLiteral("id")).toString(), user.value(QStringLiteral("email")).toString()};
    else if (knownUser)
        session.user = *knownUser;
    // An incomplete session must not get past this point: the callers adopt what is returned,
    // which would replace the session in memory and in the file.
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || session.expiresAt == 0 || session.user.id.isEmpty())
        throwMalformed(answer.status);
    return session;
}

// Gives the row, or none for an empty array, which is a valid answer meaning that the account has
// no row. Any other outcome throws.
std::optional<QJsonObject> singleRowFromAnswer(const HttpAnswer& answer)
{
    const auto document = parseJson(answer.body);
    if (answer.status >= 500)
        throwServerError(answer, document);
    // The status is kept in the error because the account service class looks for a 401 here to
    // decide on a token refresh.
    if (!answer.isSuccess()) {
        const QString message = document && document->isObject()
                                    ? messageOf(document->object(), answer.status)
                                    : QStringLiteral("The account service refused the request (HTTP %1).").arg(answer.status);
        throw ServiceResponseError(ServiceResponseError::Reason::RequestRefused, answer.status, message);
    }
    if (!document || !document->isArray())
        throwMalformed(answer.status);
    const QJsonArray rows = document->array();
    // Taking the first of several rows could show details of another account, so more than one is
    // an error.
    if (rows.size() > 1)
        throw ServiceResponseError(ServiceResponseError::Reason::TooManyRows, answer.status,
                                   QStringLiteral("The account service returned %1 rows where one was expected.").arg(rows.size()));
    if (rows.isEmpty())
        return std::nullopt;
    if (!rows.first().isObject())
        throwMalformed(answer.status);
    return rows.first().toObject();
}

// A 4xx answer to a refresh refuses the token; only "too slow" and "too many" ask for a
// later try.
bool isTokenRefusal(int status)
{
    // So 400, 401 and 403 end the session, while 408, 429 and 500 leave it in place for a later
    // try.
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// Gives an AuthApiError even when the body is not JSON, unlike throwAuthFailure: the session is
// already forgotten by then, and the caller recognises a refused token by this type.
AuthApiError refusedToken(const HttpAnswer& answer)
{
    const auto document = parseJson(answer.body);
    if (!document || !document->isObject())
        return AuthApiError(QStringLiteral("The account service refused the request (HTTP %1).").arg(answer.status),
                            answer.status, QString());
    return AuthApiError(messageOf(document->object(), answer.status), answer.status, errorCodeOf(document->object()));
}

// A QPromise cannot be copied, so it is shared between the lambdas that finish it later.
template <typename T>
std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// Finishes the promise with `error`, or else with what `produce` returns or throws.
template <typename T, typename F>
void settle(QPromise<T>& promise, std::exception_ptr error, F&& produce)
{
    // `produce` runs only when there is no error, so it may use the answer freely, and its side
    // effects, such as adopting a session, do not happen after a failed exchange.
    if (!error) {
        try {
            promise.addResult(produce());
        } catch (...) {
            // Caught here so that a parsing failure takes the same path as a network failure: the
            // promise receives a result or an exception, then finishes.
            error = std::current_exception();
        }
    }
    if (error)
        promise.setException(error);
    promise.finish();
}

} // namespace

SupabaseClient::Options SupabaseClient::Options::fromConfig()
{
    Options options;
    options.baseUrl = QUrl(QString::fromUtf8(config::kAccountServiceUrl));
    options.publishableKey = QString::fromUtf8(config::kAccountServiceKey);
    return options;
}

SupabaseClient::SupabaseClient(QObject* parent) : SupabaseClient(Options::fromConfig(), parent) {}

SupabaseClient::SupabaseClient(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this))
{
    // A path given in the options wins; only an empty one is replaced by the default.
    if (m_options.sessionFilePath.isEmpty())
        m_options.sessionFilePath = defaultSessionFilePath();
    bypassProxyForLoopback(*m_network, m_options.baseUrl);
    // Takes up the session an earlier run saved, without asking the service. Whether it is still
    // accepted shows only when a request uses it.
    m_session = session_file::load(m_options.sessionFilePath);
}

SupabaseClient::~SupabaseClient() = default;

SupabaseClient& SupabaseClient::initialize(Options options)
{
    // The old client goes before the new one is built, so the two never share the session file.
    // References and raw pointers to the old one are invalid from here on.
    delete sharedClient().data();
    // The application object becomes the owner, so it has to exist before this call.
    sharedClient() = new SupabaseClient(std::move(options), QCoreApplication::instance());
    return *sharedClient();
}

SupabaseClient* SupabaseClient::instance()
{
    // Null before initialize and again once the client has been destroyed.
    return sharedClient().data();
}

QString SupabaseClient::defaultSessionFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/account-session.json");
}

std::optional<SupabaseSession> SupabaseClient::currentSession() const
{
    return m_session;
}

std::optional<SupabaseUser> SupabaseClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

QUrl SupabaseClient::endpoint(const QString& path) const
{
    QUrl url = m_options.baseUrl;
    QString basePath = url.path();
    // Trailing slashes are cut because `path` brings its own leading one: "/base/" and
    // "/auth/v1/token" give "/base/auth/v1/token".
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// Starts one request and returns at once. The handler is called when the reply has finished, with
// an answer or an error.
void SupabaseClient::send(const Call& call, AnswerHandler handler)
{
    QUrl url = endpoint(call.path);
    url.setQuery(call.query);
    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_options.publishableKey.toUtf8());
    request.setRawHeader("Accept", "application/json");
    // A null body means that there is none, so a GET carries no content type; an empty but
    // non-null body would still get one.
    if (!call.body.isNull())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!call.bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + call.bearer.toUtf8());

    QNetworkReply* reply = sendGuarded(*m_network, request, call.verb, call.body, {kMaxAnswerBytes, call.limit});
    // With `this` as the context object, Qt drops the connection when the client is destroyed, so
    // handlers that captured the client do not run after it.
    connect(reply, &QNetworkReply::finished, this, [reply, handler = std::move(handler)] {
        // Deferred because the reply is still emitting its signal; deleting it directly here would
        // pull it away under Qt.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Any answer with an HTTP status is passed on as an answer, 401 and 500 included, although
        // Qt marks those as errors too. The handlers judge the status themselves.
        if (refusalOf(*reply) != ExchangeRefusal::None || !status.isValid()) {
            handler(HttpAnswer{}, failureFrom(*reply));
            return;
        }
        handler(HttpAnswer{status.toInt(), reply->readAll()}, nullptr);
    });
}

QFuture<SupabaseSession> SupabaseClient::signInWithPassword(const QString& email, const QString& password)
{
    auto promise = startedPromise<SupabaseSession>();
    const Call call{QByteArrayLiteral("POST"), QStringLiteral("/auth/v1/token"), grantQuery(QStringLiteral("password")),
                    jsonBody({{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}), QString(),
                    m_options.authRequestLimit};
    send(call, [this, promise](const HttpAnswer& answer, std::exception_ptr error) {
        // An unusable answer throws before the generation or the session is touched, so a failed
        // sign-in leaves an earlier session as it was.
        settle(*promise, error, [&] {
            SupabaseSession session = sessionFromAnswer(answer, std::nullopt);
            ++m_generation; // a refresh of the previous session must not overwrite this one
            adoptSession(session);
            return session;
        });
    });
    return promise->future();
}

QFuture<SupabaseSession> SupabaseClient::refreshSession()
{
    auto promise = startedPromise<SupabaseSession>();
    startRefresh([promise](const SupabaseSession& session, std::exception_ptr error) {
        settle(*promise, error, [&] { return session; });
    });
    return promise->future();
}

void SupabaseClient::startRefresh(SessionHandler handler)
{
    // Here the handler runs before startRefresh returns; otherwise it runs when the exchange is
    // over.
    if (!m_session) {
        handler(SupabaseSession{}, std::make_exception_ptr(AuthApiError::notSignedIn()));
        return;
    }
    // The first waiter makes the size 1 and sends the request; a second makes it 2 and only waits.
    // Separate exchanges would present the same refresh token twice, and a token already spent
    // would be refused and cost the session.
    m_refreshWaiters.push_back(std::move(handler));
    if (m_refreshWaiters.size() > 1)
        return; // joins the exchange already on its way
    // Remembers which session this exchange belongs to; finishRefresh compares it with the value
    // at the time of the answer.
    const quint64 generation = m_generation;
    const Call call{QByteArrayLiteral("POST"), QStringLiteral("/auth/v1/token"), grantQuery(QStringLiteral("refresh_token")),
                    jsonBody({{QStringLiteral("refresh_token"), m_session->refreshToken}}), QString(),
                    m_options.authRequestLimit};
    send(call, [this, generation](const HttpAnswer& answer, std::exception_ptr error) {
        finishRefresh(&answer, error, generation);
    });
}

void SupabaseClient::finishRefresh(const HttpAnswer* answer, std::exception_ptr error, quint64 generation)
{
    SupabaseSession session;
    try {
        if (error)
            std::rethrow_exception(error); // unreachable: the session stays for a later try
        // Must come before the refusal test: a late refusal of an old token would otherwise forget
        // the session of a newer sign-in.
        if (generation != m_generation || !m_session)
            throw AuthApiError::notSignedIn(); // signed out (or in again) meanwhile
        if (isTokenRefusal(answer->status)) {
            forgetSession(); // the refresh token is dead, so is the session, whatever the answer's shape
            throw refusedToken(*answer);
        }
        // The known user is passed along because a refresh answer may leave the user out. An
        // unreadable answer throws here, and the old session stays.
        session = sessionFromAnswer(*answer, m_session->user);
        adoptSession(session);
        error = nullptr;
    } catch (...) {
        error = std::current_exception();
    }
    // The list is emptied before anyone is called, so a waiter that asks for another refresh
    // starts a new exchange instead of joining the finished one.
    const auto waiters = std::exchange(m_refreshWaiters, {});
    // After a failure `session` holds no tokens, so waiters have to check the error first.
    for (const SessionHandler& waiter : waiters)
        waiter(session, error);
}

// Hands over the token to send: the publishable key without a session, the current token while it
// is valid, or a renewed one. In the first two cases the handler runs before this method returns.
void SupabaseClient::withAccessToken(TokenHandler handler)
{
    if (!m_session) {
        handler(m_options.publishableKey, nullptr); // anonymous, as the hosted client does
        return;
    }
    if (!m_session->isExpired(Clock::now())) {
        handler(m_session->accessToken, nullptr);
        return;
    }
    startRefresh([handler = std::move(handler)](const SupabaseSession& session, std::exception_ptr error) {
        // If the refresh failed, the token is empty and the error is set.
        handler(session.accessToken, error);
    });
}

QFuture<std::optional<QJsonObject>> SupabaseClient::fetchAccountRow(const QString& userId)
{
    auto promise = startedPromise<std::optional<QJsonObject>>();
    withAccessToken([this, promise, userId](const QString& bearer, std::exception_ptr error) {
        if (error) {
            // With an error set, settle does not call the lambda; it is there only to complete the
            // call.
            settle(*promise, error, [] { return std::optional<QJsonObject>(); });
            return;
        }
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("select"), QStringLiteral("*"));
        // The filter "eq." asks for equality, so user id abc is sent as id=eq.abc.
        query.addQueryItem(QStringLiteral("id"), QStringLiteral("eq.") + userId);
        const Call call{QByteArrayLiteral("GET"), QStringLiteral("/rest/v1/accounts"), query, QByteArray(), bearer,
                        m_options.tableReadLimit};
        send(call, [promise](const HttpAnswer& answer, std::exception_ptr error) {
            // An unusable answer throws inside settle and so fails the future; a 401 reaches the
            // caller this way with its status.
            settle(*promise, error, [&] { return singleRowFromAnswer(answer); });
        });
    });
    return promise->future();
}

QFuture<void> SupabaseClient::signOut()
{
    auto promise = startedPromise<void>();
    // Copied first, because forgetSession clears the tokens that are still needed to end the
    // session at the service.
    const std::optional<SupabaseSession> ending = m_session;
    // Done before any request, so the owner is signed out here even when the service cannot be
    // reached. It also raises the generation, which makes a refresh still on its way come to
    // nothing.
    forgetSession();
    if (!ending) {
        promise->finish();
        return promise->future();
    }
    const auto logout = [this, promise](const QString& accessToken) {
        const Call call{QByteArrayLiteral("POST"), QStringLiteral("/auth/v1/logout"), QUrlQuery(), QByteArray(),
                        accessToken, m_options.authRequestLimit};
        // Answer and error are both ignored: the session is already gone here, so the future
        // finishes without a failure either way.
        send(call, [promise](const HttpAnswer&, std::exception_ptr) { promise->finish(); });
    };
    if (!ending->isExpired(Clock::now())) {
        logout(ending->accessToken);
        return promise->future();
    }
    // An expired access token cannot end the session at the service; trade the refresh
    // token for a fresh one first, so the server-side session does not outlive us.
    const Call refresh{QByteArrayLiteral("POST"), QStringLiteral("/auth/v1/token"), grantQuery(QStringLiteral("refresh_token")),
                       jsonBody({{QStringLiteral("refresh_token"), ending->refreshToken}}), QString(),
                       m_options.authRequestLimit};
    // Sent directly and not through startRefresh, which would find no session and refuse. The
    // session it brings is used only for the logout and is not adopted, so nothing is written back
    // to the file.
    send(refresh, [promise, logout, user = ending->user](const HttpAnswer& answer, std::exception_ptr error) {
        try {
            if (!error) {
                logout(sessionFromAnswer(answer, user).accessToken);
                // The logout finishes the promise itself; going on to the line below would finish
                // it before the logout was answered.
                return;
            }
        } catch (const AccountServiceError&) {
        }
        // Reached when the refresh found no service or was refused. No token is left to end the
        // session with, so the sign-out is over.
        promise->finish();
    });
    return promise->future();
}

void SupabaseClient::adoptSession(const SupabaseSession& session)
{
    m_session = session;
    // A session that cannot be written still serves this run; the next start asks for a
    // sign-in again.
    session_file::save(m_options.sessionFilePath, session);
    // Emitted last, so that listeners asking for the current session already get the new one.
    Q_EMIT sessionChanged();
}

void SupabaseClient::forgetSession()
{
    // Raised even when there is no session to forget; a refresh answer carrying the earlier number
    // is then ignored.
    ++m_generation;
    const bool had = m_session.has_value();
    m_session.reset();
    session_file::remove(m_options.sessionFilePath);
    // Forgetting twice signals once, because the second time there was no session to lose.
    if (had)
        Q_EMIT sessionChanged();
}

} // namespace tallimor

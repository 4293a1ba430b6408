/*
 * Answers a small set of auth and account requests: a password or refresh token is traded for
 * tokens, and an access token opens the user, logout and accounts endpoints. Every request enters
 * through handle(), which settles path, API key and method in that order before a private method
 * does the work. Both grants end in issueTokens(), so each success hands out a signed access token
 * and a fresh single-use refresh token tied to one session row. Access tokens are checked twice,
 * by signature and then against the store, because revoking a session changes only the database.
 */
#include "account_api.h"

#include "account_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace tallimor::accountservice {
namespace {

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

ApiResponse json(int status, const QJsonObject& object)
{
    return ApiResponse{status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

// {"code","error_code","msg"}: the newer auth server shape.
ApiResponse authError(int status, const QString& errorCode, const QString& message)
{
    return json(status, {{QStringLiteral("code"), status}, {QStringLiteral("error_code"), errorCode}, {QStringLiteral("msg"), message}});
}

// {"error","error_description"}: the older auth server shape.
ApiResponse oauthError(int status, const QString& error, const QString& description)
{
    return json(status, {{QStringLiteral("error"), error}, {QStringLiteral("error_description"), description}});
}

// {"code","message"}: the gateway's and the REST server's shape.
ApiResponse messageError(int status, const QJsonValue& code, const QString& message)
{
    // The details and hint fields are sent as JSON null rather than left out, so the object has
    // the same four keys for each error.
    return json(status, {{QStringLiteral("code"), code}, {QStringLiteral("message"), message},
                         {QStringLiteral("details"), QJsonValue()}, {QStringLiteral("hint"), QJsonValue()}});
}

// The store is given this hex digest instead of the token itself. Equal tokens give equal digests,
// so a presented token can still be found by a plain equality lookup.
QString hashToken(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString newRefreshToken()
{
    // The buffer may start uninitialised because the next line overwrites all 32 bytes. They
    // encode to 43 characters once the padding is dropped, and the URL-safe alphabet needs no
    // escaping.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Gives no value when the header is absent or has another scheme; the match is case-sensitive.
// "Bearer abc" yields "abc", since the prefix is 7 characters long. A bare "Bearer " yields an
// empty string, not an absent token, and so goes on to signature checking.
std::optional<QString> bearerToken(const ApiRequest& request)
{
    const QByteArray header = request.headers.value("authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    return QString::fromLatin1(header.mid(7).trimmed());
}

QJsonValue isoTimeOrNull(const QString& iso)
{
    return iso.isEmpty() ? QJsonValue() : QJsonValue(iso);
}

// Works in UTC, so the text ends in Z: 0 becomes "1970-01-01T00:00:00Z".
QString isoTime(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC).toString(Qt::ISODate);
}

// The user object the hosted auth server answers with (sign-in and GET /user alike).
QJsonObject userJson(const UserRecord& user)
{
    // Stays empty for a user without any session; last_sign_in_at is then null and updated_at
    // falls back to the creation time.
    const QString lastSignIn = user.lastSignInAt ? isoTime(*user.lastSignInAt) : QString();
    return QJsonObject{
        {QStringLiteral("id"), user.id},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("email_confirmed_at"), isoTimeOrNull(user.emailConfirmedAt)},
        {QStringLiteral("confirmed_at"), isoTimeOrNull(user.emailConfirmedAt)},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("last_sign_in_at"), isoTimeOrNull(lastSignIn)},
        {QStringLiteral("app_metadata"), QJsonObject{{QStringLiteral("provider"), QStringLiteral("email")},
                                                     {QStringLiteral("providers"), QJsonArray{QStringLiteral("email")}}}},
        {QStringLiteral("user_metadata"), QJsonObject()},
        {QStringLiteral("created_at"), user.createdAt},
        // Nothing here edits a user; signing in is its latest change, as on the hosted server.
        {QStringLiteral("updated_at"), lastSignIn.isEmpty() ? user.createdAt : lastSignIn},
        {QStringLiteral("is_anonymous"), false},
    };
}

// An empty body, malformed JSON and a valid array all give no value; only a top-level object
// passes.
std::optional<QJsonObject> jsonBody(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// The hasher reads m_settings, not the parameter, which has been moved from by then. This relies
// on m_settings being declared before m_hasher in the class. The store is held by reference and
// must outlive this object.
AccountApi::AccountApi(AccountStore& store, ApiSettings settings)
    : m_store(store), m_settings(std::move(settings)), m_hasher(m_settings.pbkdf2Iterations), m_signer(store.signingSecret())
{
}

// An empty result means the request may go on; a value is the finished refusal to send.
std::optional<ApiResponse> AccountApi::refuseWithoutApiKey(const ApiRequest& request) const
{
    const QByteArray key = request.headers.value("apikey");
    if (key.isEmpty())
        return messageError(401, 401, QStringLiteral("No API key found in request"));
    if (!constantTimeEquals(key, m_settings.publishableKey.toUtf8()))
        return messageError(401, 401, QStringLiteral("Invalid API key"));
    return std::nullopt;
}

// The order of the checks decides which error wins: an unknown path gets 404 even without a key,
// and a wrong method gets 405 only once the key has been accepted.
ApiResponse AccountApi::handle(const ApiRequest& request)
{
    const bool isToken = request.path == QStringLiteral("/auth/v1/token");
    const bool isLogout = request.path == QStringLiteral("/auth/v1/logout");
    const bool isUser = request.path == QStringLiteral("/auth/v1/user");
    const bool isAccounts = request.path == QStringLiteral("/rest/v1/accounts");
    if (!isToken && !isLogout && !isUser && !isAccounts)
        return messageError(404, 404, QStringLiteral("Not found"));
    if (const auto refusal = refuseWithoutApiKey(request))
        return *refusal;
    const QByteArray expectedMethod = isAccounts || isUser ? QByteArrayLiteral("GET") : QByteArrayLiteral("POST");
    if (request.method != expectedMethod)
        return messageError(405, 405, QStringLiteral("Method not allowed"));
    if (isAccounts)
        return readAccounts(request);
    if (isUser)
        return currentUser(request);
    if (isLogout)
        return logout(request);

    // Only the token endpoint is left here. The body is parsed before the grant type is looked at,
    // so bad JSON is reported as bad_json even when grant_type is unsupported too.
    const auto body = jsonBody(request.body);
    if (!body)
        return authError(400, QStringLiteral("bad_json"), QStringLiteral("Could not parse request body as JSON"));
    const QString grantType = request.query.queryItemValue(QStringLiteral("grant_type"));
    if (grantType == QStringLiteral("password"))
        return passwordGrant(*body);
    if (grantType == QStringLiteral("refresh_token"))
        return refreshGrant(*body);
    return oauthError(400, QStringLiteral("unsupported_grant_type"),
                      QStringLiteral("grant_type must be password or refresh_token"));
}

ApiResponse AccountApi::passwordGrant(const QJsonObject& body)
{
    // toString() gives an empty string for a missing or non-string value, so {"email": 5} ends in
    // the same validation error as no email.
    const QString email = body.value(QStringLiteral("email")).toString();
    const QString password = body.value(QStringLiteral("password")).toString();
    if (email.isEmpty() || password.isEmpty())
        return authError(400, QStringLiteral("validation_failed"), QStringLiteral("missing email or password"));

    const auto user = m_store.userByEmail(email);
    if (!user) {
        // Without this call an unknown email would be answered with no password work done, and the
        // response time would tell it apart from a wrong password. The two error bodies are
        // identical for the same reason.
        m_hasher.burnEquivalentWork(password);
        return authError(400, QStringLiteral("invalid_credentials"), QStringLiteral("Invalid login credentials"));
    }
    if (!PasswordHasher::verify(password, user->passwordHash))
        return authError(400, QStringLiteral("invalid_credentials"), QStringLiteral("Invalid login credentials"));
    // Checked after the password, so only a caller who knows it learns that the address is
    // unconfirmed.
    if (!user->emailConfirmed)
        return authError(400, QStringLiteral("email_not_confirmed"), QStringLiteral("Email not confirmed"));
    // Each password sign-in opens a session of its own; sessions the user already has stay live.
    return issueTokens(*user, m_store.createSession(user->id, nowSeconds()));
}

// Swaps a refresh token for a new pair within the same session. The old token is spent on the way,
// so a client must keep the one from the latest reply.
ApiResponse AccountApi::refreshGrant(const QJsonObject& body)
{
    const QString token = body.value(QStringLiteral("refresh_token")).toString();
    if (token.isEmpty())
        return oauthError(400, QStringLiteral("invalid_request"), QStringLiteral("refresh_token is required"));
    const QString tokenHash = hashToken(token);
    const auto record = m_store.refreshToken(tokenHash);
    if (!record)
        return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    // Tested before the used flag, so once a replay has ended the session, its other tokens report
    // the revocation as well.
    if (record->sessionRevoked)
        return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid Refresh Token: Session Revoked"));
    // The record is only a snapshot, so consumeRefreshToken() has the last word: it returns false
    // if the token was spent after the read. For a token already marked used, the short circuit
    // skips the update.
    if (record->used || !m_store.consumeRefreshToken(tokenHash, nowSeconds())) {
        // A token presented twice may have been stolen: end the whole session.
        m_store.revokeSession(record->sessionId, nowSeconds());
        return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid Refresh Token: Already Used"));
    }
    const auto user = m_store.userById(record->userId);
    if (!user)
        return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid Refresh Token: User Not Found"));
    return issueTokens(*user, record->sessionId);
}

ApiResponse AccountApi::issueTokens(const UserRecord& user, const QString& sessionId)
{
    const qint64 now = nowSeconds();
    // Issue time and expiry come from one clock reading: with now = 1000 and a lifetime of 3600,
    // expiresAt is 4600, and expires_in and expires_at agree.
    AccessClaims claims{user.id, user.email, sessionId, now, now + m_settings.accessTokenTtlSeconds};
    const QString refreshToken = newRefreshToken();
    // Only the hash is stored, so the reply below is the one place where the plain refresh token
    // appears.
    m_store.addRefreshToken(hashToken(refreshToken), sessionId, now);
    return json(200, {
        {QStringLiteral("access_token"), m_signer.sign(claims)},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), m_settings.accessTokenTtlSeconds},
        {QStringLiteral("expires_at"), claims.expiresAt},
        {QStringLiteral("refresh_token"), refreshToken},
        // Read again: the session just made is its last sign-in.
        {QStringLiteral("user"), userJson(m_store.userById(user.id).value_or(user))},
    });
}

// The claims of a valid access token of a live session, or the refusal to answer with,
// as the hosted auth server words them (401 without a usable token, 403 when its session
// is gone).
std::variant<AccessClaims, ApiResponse> AccountApi::liveSession(const ApiRequest& request)
{
    const auto token = bearerToken(request);
    if (!token)
        return authError(401, QStringLiteral("no_authorization"), QStringLiteral("This endpoint requires a Bearer token"));
    const TokenCheck check = m_signer.verify(*token, nowSeconds());
    if (!check.claims)
        return authError(401, QStringLiteral("bad_jwt"), check.problem);
    // A signature stays valid until the token expires, so this lookup is what makes a logout take
    // effect at once.
    if (!m_store.isSessionActive(check.claims->sessionId))
        return authError(403, QStringLiteral("session_not_found"), QStringLiteral("Session from session_id claim in JWT does not exist"));
    return *check.claims;
}

// Ends just the session named in the token. Its refresh tokens stop working too, as refreshGrant()
// looks at the session's revocation, while the user's other sessions go on.
ApiResponse AccountApi::logout(const ApiRequest& request)
{
    const auto session = liveSession(request);
    if (const auto* refusal = std::get_if<ApiResponse>(&session))
        return *refusal;
    m_store.revokeSession(std::get<AccessClaims>(session).sessionId, nowSeconds());
    return ApiResponse{204, {}};
}

// The holder of a valid access token of a live session (403 when the user is gone).
ApiResponse AccountApi::currentUser(const ApiRequest& request)
{
    const auto session = liveSession(request);
    if (const auto* refusal = std::get_if<ApiResponse>(&session))
        return *refusal;
    const auto user = m_store.userById(std::get<AccessClaims>(session).userId);
    if (!user)
        return authError(403, QStringLiteral("user_not_found"), QStringLiteral("User from sub claim in JWT does not exist"));
    return json(200, userJson(*user));
}

// Filters are checked before the caller's identity, so an unsupported one gets 400 even from an
// anonymous caller, rather than being ignored and returning rows it should have excluded.
ApiResponse AccountApi::readAccounts(const ApiRequest& request)
{
    std::optional<QString> idEquals;
    for (const auto& [name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (name == QStringLiteral("select")) {
            if (value != QStringLiteral("*"))
                return messageError(400, QStringLiteral("PGRST100"), QStringLiteral("only select=* is supported"));
        } else if (name == QStringLiteral("id") && value.startsWith(QStringLiteral("eq."))) {
            // Drops the three characters of "eq.", so id=eq.42 filters on "42". If id is given
            // more than once, the last one counts.
            idEquals = value.mid(3);
        } else {
            return messageError(400, QStringLiteral("PGRST100"), QStringLiteral("unsupported filter \"%1\"").arg(name));
        }
    }

    // Like row-level security: anonymous callers (no token, or the publishable key as
    // token) see no rows; signed-in callers see only their own.
    const auto token = bearerToken(request);
    if (!token || *token == m_settings.publishableKey)
        return ApiResponse{200, QByteArrayLiteral("[]")};
    // A token that is present but fails the check is refused, not treated as anonymous.
    // liveSession() isn't used here because this endpoint answers in the REST shape, with 401 for
    // an ended session too.
    const TokenCheck check = m_signer.verify(*token, nowSeconds());
    if (!check.claims)
        return messageError(401, QStringLiteral("PGRST301"), check.problem);
    if (!m_store.isSessionActive(check.claims->sessionId))
        return messageError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT session has ended"));

    QJsonArray rows;
    // The viewer comes from the verified claims and the query can only narrow the result: asking
    // for another user's id gives an empty array, not an error.
    for (const QJsonObject& row : m_store.accountRows(check.claims->userId, idEquals))
        rows.append(row);
    return ApiResponse{200, QJsonDocument(rows).toJson(QJsonDocument::Compact)};
}

} // namespace tallimor::accountservice

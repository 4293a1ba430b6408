#pragma once
#include "password_hasher.h"
#include "token_signer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrlQuery>
#include <variant>

class QJsonObject;

namespace tallimor::accountservice {

class AccountStore;
struct UserRecord;

// One HTTP request as the API sees it; header names are lower case.
struct ApiRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

// A JSON answer (no body for 204).
struct ApiResponse {
    int status = 200;
    QByteArray body;
};

struct ApiSettings {
    QString publishableKey;
    int accessTokenTtlSeconds = 3600;
    int pbkdf2Iterations = 600000;
};

// The hosted service's endpoints the program uses: password and refresh-token grants,
// logout, the signed-in user (GET /auth/v1/user) and the read of `accounts` rows (each
// caller sees only its own row). Error bodies come in the three shapes real servers send,
// so clients meet all of them.
class AccountApi {
public:
    AccountApi(AccountStore& store, ApiSettings settings);

    ApiResponse handle(const ApiRequest& request);

private:
    ApiResponse passwordGrant(const QJsonObject& body);
    ApiResponse refreshGrant(const QJsonObject& body);
    std::variant<AccessClaims, ApiResponse> liveSession(const ApiRequest& request);
    ApiResponse logout(const ApiRequest& request);
    ApiResponse currentUser(const ApiRequest& request);
    ApiResponse readAccounts(const ApiRequest& request);
    ApiResponse issueTokens(const UserRecord& user, const QString& sessionId);
    std::optional<ApiResponse> refuseWithoutApiKey(const ApiRequest& request) const;

    AccountStore& m_store;
    ApiSettings m_settings;
    PasswordHasher m_hasher;
    TokenSigner m_signer;
};

} // namespace tallimor::accountservice

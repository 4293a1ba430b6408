#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace tallimor::accountservice {

// What an access token says about its holder.
struct AccessClaims {
    QString userId;
    QString email;
    QString sessionId;
    qint64 issuedAt = 0;  // seconds since the epoch
    qint64 expiresAt = 0; // seconds since the epoch
};

// The outcome of checking a presented access token: its claims, or why it was refused.
struct TokenCheck {
    std::optional<AccessClaims> claims;
    QString problem; // set when claims is absent ("JWT expired", "invalid JWT: …")
};

// Compact JWTs signed with HMAC-SHA256 ("alg":"HS256") under the service's own secret.
class TokenSigner {
public:
    explicit TokenSigner(QByteArray secret);

    QString sign(const AccessClaims& claims) const;
    // Checks form, algorithm, signature (constant time) and expiry against `now`.
    TokenCheck verify(const QString& token, qint64 now) const;

private:
    QByteArray signature(const QByteArray& signingInput) const;
    QByteArray m_secret;
};

} // namespace tallimor::accountservice

/*
 * Issues and checks compact JWTs. sign() encodes header and payload, joins them with a dot and
 * appends the HMAC of that text; verify() recomputes the HMAC over the first two parts as received
 * and decodes them only when it matches. Both use signature() with the same secret, and the caller
 * passes in the current time.
 */
#include "token_signer.h"

#include "password_hasher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMessageAuthenticationCode>

namespace tallimor::accountservice {
namespace {
// The compact JWT form uses the URL alphabet without padding: a 32-byte HMAC becomes 43 characters
// instead of 44.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
}

std::optional<QJsonObject> decodePart(const QByteArray& part)
{
    // Without the abort flag, invalid characters would be skipped and a damaged part could still
    // decode.
    const auto decoded = QByteArray::fromBase64Encoding(part, kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

TokenCheck refused(const QString& problem)
{
    return TokenCheck{std::nullopt, problem};
}
} // namespace

TokenSigner::TokenSigner(QByteArray secret) : m_secret(std::move(secret)) {}

QByteArray TokenSigner::signature(const QByteArray& signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256)
        .toBase64(kBase64Url);
}

QString TokenSigner::sign(const AccessClaims& claims) const
{
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")}, {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QJsonObject payload{
        {QStringLiteral("sub"), claims.userId},
        {QStringLiteral("email"), claims.email},
        {QStringLiteral("session_id"), claims.sessionId},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("iat"), claims.issuedAt},
        {QStringLiteral("exp"), claims.expiresAt},
    };
    const QByteArray signingInput = encodePart(header) + '.' + encodePart(payload);
    return QString::fromLatin1(signingInput + '.' + signature(signingInput));
}

TokenCheck TokenSigner::verify(const QString& token, qint64 now) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return refused(QStringLiteral("invalid JWT: unable to parse or verify signature, token is malformed"));
    const QByteArray signingInput = parts[0] + '.' + parts[1];
    // The signatures are compared in their encoded form, so the third part is never decoded. This
    // check comes before the JSON is parsed, so the parser sees only text signed with this secret.
    if (!constantTimeEquals(signature(signingInput), parts[2]))
        return refused(QStringLiteral("invalid JWT: unable to parse or verify signature, signature is invalid"));
    const auto header = decodePart(parts[0]);
    const auto payload = decodePart(parts[1]);
    // The header does not choose the algorithm, since signature() always uses SHA-256; a token
    // that names another one is refused.
    if (!header || !payload || header->value(QStringLiteral("alg")).toString() != QStringLiteral("HS256"))
        return refused(QStringLiteral("invalid JWT: unable to parse or verify signature, token is malformed"));

    AccessClaims claims;
    claims.userId = payload->value(QStringLiteral("sub")).toString();
    claims.email = payload->value(QStringLiteral("email")).toString();
    claims.sessionId = payload->value(QStringLiteral("session_id")).toString();
    // toInteger() gives 0 for a missing or non-numeric value, so a token without "exp" counts as
    // expired below.
    claims.issuedAt = payload->value(QStringLiteral("iat")).toInteger();
    claims.expiresAt = payload->value(QStringLiteral("exp")).toInteger();
    if (claims.userId.isEmpty() || claims.sessionId.isEmpty())
        return refused(QStringLiteral("invalid JWT: missing claims"));
    // The expiry second itself is already too late: with exp 1000 a token passes at 999 and is
    // refused at 1000. A lifetime of 0 therefore gives a token that is expired at once.
    if (claims.expiresAt <= now)
        return refused(QStringLiteral("JWT expired"));
    return TokenCheck{claims, QString()};
}

} // namespace tallimor::accountservice

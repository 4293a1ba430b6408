#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tallimor::accountservice {

struct SeedAccount;

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct UserRecord {
    QString id;
    QString email;
    QString passwordHash;
    bool emailConfirmed = false;
    QString emailConfirmedAt;              // ISO 8601 UTC; empty when not confirmed
    QString createdAt;                     // ISO 8601 UTC
    std::optional<qint64> lastSignInAt;    // seconds since the epoch of the newest session
};

struct RefreshTokenRecord {
    QString sessionId;
    QString userId;
    bool used = false;           // already exchanged once
    bool sessionRevoked = false; // signed out, or revoked after a reuse
};

// The service's own SQLite file: sign-in users (like the hosted service's auth schema),
// the `accounts` profile rows, sessions, refresh tokens (stored as SHA-256 hashes only)
// and the token signing secret. Every statement binds its values.
class AccountStore {
public:
    explicit AccountStore(const QString& path); // throws StoreError
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // The HMAC secret, made from the system's random source the first time and kept.
    QByteArray signingSecret();

    bool hasUserWithEmail(const QString& email);
    // Adds the user and, when the seed gives one, its profile row, in one transaction.
    void addUser(const SeedAccount& account, const QString& passwordHash);
    std::optional<UserRecord> userByEmail(const QString& email);
    std::optional<UserRecord> userById(const QString& id);

    QString createSession(const QString& userId, qint64 now);
    bool isSessionActive(const QString& sessionId);
    void revokeSession(const QString& sessionId, qint64 now);

    void addRefreshToken(const QString& tokenHash, const QString& sessionId, qint64 now);
    std::optional<RefreshTokenRecord> refreshToken(const QString& tokenHash);
    // Marks the token used; false when somebody used it first.
    bool consumeRefreshToken(const QString& tokenHash, qint64 now);

    // Profile rows visible to `viewerId` (only its own), optionally filtered by id.
    QList<QJsonObject> accountRows(const QString& viewerId, const std::optional<QString>& idEquals);

private:
    QSqlQuery run(const QString& sql, const QVariantList& args);
    void createSchema();

    QString m_connectionName;
    QSqlDatabase m_db;
};

} // namespace tallimor::accountservice

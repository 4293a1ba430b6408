/*
 * Keeps users, their account rows, sessions and refresh tokens in one SQLite database, along with
 * the secret that signs access tokens. Statements go through run(), which binds the arguments and
 * turns a failure into a StoreError, so callers need no error checks of their own. Sessions and
 * refresh tokens are marked with a time when they end, not deleted, which lets a later lookup tell
 * a spent token from an unknown one. Deleting a user cascades to the rows that depend on it.
 */
#include "account_store.h"

#include "service_settings.h"

#include <QDateTime>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace tallimor::accountservice {
namespace {
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

// The random suffix gives each store its own Qt connection name; with a fixed name, a second store
// would replace the first one's connection.
AccountStore::AccountStore(const QString& path) : m_connectionName(QStringLiteral("account-store-") + newId())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        throw StoreError(QStringLiteral("cannot open %1: %2").arg(path, m_db.lastError().text()));
    // SQLite enforces foreign keys per connection and normally leaves them off, so without this
    // the REFERENCES and ON DELETE CASCADE clauses would have no effect.
    run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
    createSchema();
}

AccountStore::~AccountStore()
{
    m_db.close();
    // Qt expects no handle to the connection to be left when it is removed, so the member is reset
    // first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Arguments bind by position, so their order must follow the question marks in the SQL. The
// returned query stands before its first row; callers must call next() before reading a value.
QSqlQuery AccountStore::run(const QString& sql, const QVariantList& args)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        throw StoreError(query.lastError().text());
    for (const QVariant& arg : args)
        query.addBindValue(arg);
    if (!query.exec())
        throw StoreError(query.lastError().text());
    return query;
}

void AccountStore::createSchema()
{
    const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS service_settings (key TEXT PRIMARY KEY, value BLOB NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE, "
                       "password_hash TEXT NOT NULL, email_confirmed_at TEXT, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE, "
                       "email TEXT, display_name TEXT, business_name TEXT, business_address TEXT, business_phone TEXT, "
                       "business_email TEXT, tax_rate_bps NUMERIC, invoice_prefix TEXT, invoice_terms TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (id TEXT PRIMARY KEY, "
                       "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
                       "created_at INTEGER NOT NULL, revoked_at INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS refresh_tokens (token_hash TEXT PRIMARY KEY, "
                       "session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE, "
                       "created_at INTEGER NOT NULL, used_at INTEGER)"),
    };
    for (const QString& statement : statements)
        run(statement, {});
}

// The secret is made on first use and read back afterwards, so access tokens issued before a
// restart still verify. Replacing the stored row would invalidate all of them.
QByteArray AccountStore::signingSecret()
{
    const QString key = QStringLiteral("jwt_secret");
    QSqlQuery existing = run(QStringLiteral("SELECT value FROM service_settings WHERE key = ?"), {key});
    if (existing.next())
        return existing.value(0).toByteArray();
    QByteArray secret(64, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    run(QStringLiteral("INSERT INTO service_settings (key, value) VALUES (?, ?)"), {key, secret});
    return secret;
}

bool AccountStore::hasUserWithEmail(const QString& email)
{
    return userByEmail(email).has_value();
}

void AccountStore::addUser(const SeedAccount& account, const QString& passwordHash)
{
    const QString id = account.id.isEmpty() ? newId() : account.id;
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Groups the user and account inserts, so a failing profile insert doesn't leave a user
    // without its account row.
    if (!m_db.transaction())
        throw StoreError(m_db.lastError().text());
    try {
        // A null confirmation time is how an unconfirmed address is stored; readUser() derives the
        // flag from it.
        run(QStringLiteral("INSERT INTO users (id, email, password_hash, email_confirmed_at, created_at) VALUES (?, ?, ?, ?, ?)"),
            {id, account.email, passwordHash, account.emailConfirmed ? QVariant(now) : QVariant(), now});
        if (account.profile) {
            QStringList columns{QStringLiteral("id")};
            QVariantList values{id};
            for (auto it = account.profile->begin(); it != account.profile->end(); ++it) {
                columns.append(it.key()); // checked against profileColumns() when the seed was read
                values.append(it->toVariant());
            }
            // One mark per column: id plus two profile fields gives "?, ?, ?". With an empty
            // profile the repeat count is 0 and a single "?" remains. Only the values can be
            // bound; column names have to be part of the SQL text.
            const QString marks = QStringLiteral("?") + QStringLiteral(", ?").repeated(columns.size() - 1);
            run(QStringLiteral("INSERT INTO accounts (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks), values);
        }
        m_db.commit();
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

namespace {
// readUser() reads these columns by index, so the two must change together. The subquery takes the
// newest session, revoked ones included, and is null for a user who has never signed in.
const QString kUserColumns = QStringLiteral(
    "SELECT id, email, password_hash, email_confirmed_at, created_at, "
    "(SELECT MAX(created_at) FROM sessions WHERE sessions.user_id = users.id) FROM users ");

std::optional<UserRecord> readUser(QSqlQuery& query)
{
    if (!query.next())
        return std::nullopt;
    UserRecord user{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                    !query.value(3).isNull(), query.value(3).toString(), query.value(4).toString(), std::nullopt};
    if (!query.value(5).isNull())
        user.lastSignInAt = query.value(5).toLongLong();
    return user;
}
} // namespace

std::optional<UserRecord> AccountStore::userByEmail(const QString& email)
{
    QSqlQuery query = run(kUserColumns + QStringLiteral("WHERE email = ?"), {email});
    return readUser(query);
}

std::optional<UserRecord> AccountStore::userById(const QString& id)
{
    QSqlQuery query = run(kUserColumns + QStringLiteral("WHERE id = ?"), {id});
    return readUser(query);
}

QString AccountStore::createSession(const QString& userId, qint64 now)
{
    const QString id = newId();
    run(QStringLiteral("INSERT INTO sessions (id, user_id, created_at) VALUES (?, ?, ?)"), {id, userId, now});
    return id;
}

// False for an unknown id as well as for a revoked session; callers can't tell the two apart.
bool AccountStore::isSessionActive(const QString& sessionId)
{
    QSqlQuery query = run(QStringLiteral("SELECT 1 FROM sessions WHERE id = ? AND revoked_at IS NULL"), {sessionId});
    return query.next();
}

void AccountStore::revokeSession(const QString& sessionId, qint64 now)
{
    // The null condition keeps the time of the first revocation; revoking again, or naming an
    // unknown session, changes nothing.
    run(QStringLiteral("UPDATE sessions SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL"), {now, sessionId});
}

void AccountStore::addRefreshToken(const QString& tokenHash, const QString& sessionId, qint64 now)
{
    run(QStringLiteral("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)"),
        {tokenHash, sessionId, now});
}

// Also returns tokens that are spent or whose session has ended, with flags saying so, because
// refreshGrant() answers each case differently.
std::optional<RefreshTokenRecord> AccountStore::refreshToken(const QString& tokenHash)
{
    QSqlQuery query = run(QStringLiteral("SELECT r.session_id, s.user_id, r.used_at, s.revoked_at FROM refresh_tokens r "
                                         "JOIN sessions s ON s.id = r.session_id WHERE r.token_hash = ?"),
                          {tokenHash});
    if (!query.next())
        return std::nullopt;
    return RefreshTokenRecord{query.value(0).toString(), query.value(1).toString(), !query.value(2).isNull(),
                              !query.value(3).isNull()};
}

bool AccountStore::consumeRefreshToken(const QString& tokenHash, qint64 now)
{
    // Test and mark are one statement, so a token can be spent only once: the first call changes 1
    // row and returns true, a second matches 0 rows and returns false.
    return run(QStringLiteral("UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS NULL"),
               {now, tokenHash})
               .numRowsAffected()
        == 1;
}

// The viewer condition is always present and the filter is added with AND, so viewer "a" asking
// for "b" matches nothing. As id is the primary key, there is at most one row.
QList<QJsonObject> AccountStore::accountRows(const QString& viewerId, const std::optional<QString>& idEquals)
{
    QString sql = QStringLiteral("SELECT * FROM accounts WHERE id = ?");
    QVariantList args{viewerId};
    if (idEquals) {
        sql += QStringLiteral(" AND id = ?");
        args.append(*idEquals);
    }
    QSqlQuery query = run(sql, args);
    QList<QJsonObject> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QJsonObject row;
        // SELECT * makes the JSON keys follow the table's columns. Null is tested explicitly so
        // that an unset field arrives as JSON null and not as an empty text or zero.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.isNull(i) ? QJsonValue() : QJsonValue::fromVariant(record.value(i)));
        rows.append(row);
    }
    return rows;
}

} // namespace tallimor::accountservice

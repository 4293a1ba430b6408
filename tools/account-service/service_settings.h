#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tallimor::accountservice {

// A refused command line or seed file; the text says what to fix.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// One account of the seed file: the sign-in credentials and, when given, its profile row.
struct SeedAccount {
    QString id; // empty: a random UUID is chosen
    QString email;
    QString password;
    bool emailConfirmed = true;
    std::optional<QJsonObject> profile; // columns of the `accounts` row; absent: no row
};

// How the service misbehaves on purpose, so clients can be tested against a slow or dead
// service. Changed at run time through the control endpoint.
struct Simulation {
    int delayMs = 0;   // answer every API request after this many milliseconds
    bool hang = false; // accept requests and never answer them
    QString hangPath;  // when set, only requests under this path hang (e.g. "/rest/v1/")

    bool hangs(const QString& path) const { return hang && path.startsWith(hangPath); }
};

struct ServiceSettings {
    quint16 port = 54321;
    QString databasePath;
    QString publishableKey;
    int accessTokenTtlSeconds = 3600;
    int pbkdf2Iterations = 600000;
    Simulation simulation;
    QList<SeedAccount> seedAccounts;
};

// The columns of an `accounts` profile row other than its id.
const QStringList& profileColumns();

// Reads the command line (and the seed file it names). Throws SettingsError.
ServiceSettings parseServiceSettings(const QStringList& arguments);

} // namespace tallimor::accountservice

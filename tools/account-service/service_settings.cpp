/*
 * Builds the service settings from the command line and an optional JSON seed file. The seed is
 * read first, each account passing through readAccount and, when it has a profile, readProfile;
 * --key can then replace the seed's publishable key, and the other options are checked after that.
 * A refused value is thrown as SettingsError, so settings are returned only once the checks have
 * passed.
 */
#include "service_settings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tallimor::accountservice {
namespace {

// An absent option returns the fallback unchecked. With a minimum of 1, "0", "abc" and "10x" all
// throw; with a minimum of 0, "0" is accepted. Numbers too large for an int fail in toInt and
// throw as well.
int positiveNumber(const QCommandLineParser& parser, const QString& name, int fallback, int minimum)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < minimum)
        throw SettingsError(QStringLiteral("--%1 needs a whole number of at least %2").arg(name).arg(minimum));
    return value;
}

QJsonObject readProfile(const QJsonObject& profile, const QString& email)
{
    // An unknown key stops the start instead of being dropped, so a misspelt column is noticed.
    // "id" is not in profileColumns(), so it is refused here too; the id belongs to the account
    // object.
    for (auto it = profile.begin(); it != profile.end(); ++it) {
        if (!profileColumns().contains(it.key()))
            throw SettingsError(QStringLiteral("seed: account %1 has an unknown profile column \"%2\"").arg(email, it.key()));
        // This is the one column that holds a number; the others must be text. Null is accepted
        // for both kinds.
        const bool numeric = it.key() == QStringLiteral("tax_rate_bps");
        const bool fits = it->isNull() || (numeric ? it->isDouble() : it->isString());
        if (!fits)
            throw SettingsError(QStringLiteral("seed: account %1: \"%2\" must be %3 or null")
                                    .arg(email, it.key(), numeric ? QStringLiteral("a number") : QStringLiteral("text")));
    }
    return profile;
}

SeedAccount readAccount(const QJsonValue& value)
{
    // toObject() gives an empty object for a value of another type, so a stray number or string in
    // the list ends at the missing e-mail error below.
    const QJsonObject object = value.toObject();
    SeedAccount account;
    account.id = object.value(QStringLiteral("id")).toString();
    // The e-mail is trimmed but the password is not, so spaces around a password are part of it.
    account.email = object.value(QStringLiteral("email")).toString().trimmed();
    account.password = object.value(QStringLiteral("password")).toString();
    // A missing flag counts as confirmed.
    account.emailConfirmed = object.value(QStringLiteral("email_confirmed")).toBool(true);
    if (account.email.isEmpty() || account.password.isEmpty())
        throw SettingsError(QStringLiteral("seed: every account needs an \"email\" and a \"password\""));
    const QJsonValue profile = object.value(QStringLiteral("profile"));
    // An empty object still sets the optional; an absent or null profile leaves it unset.
    if (profile.isObject())
        account.profile = readProfile(profile.toObject(), account.email);
    else if (!profile.isUndefined() && !profile.isNull())
        throw SettingsError(QStringLiteral("seed: the profile of %1 must be an object").arg(account.email));
    return account;
}

void readSeedFile(const QString& path, ServiceSettings& settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("cannot read the seed file %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw SettingsError(QStringLiteral("the seed file %1 is not a JSON object: %2").arg(path, error.errorString()));
    const QJsonObject root = document.object();
    settings.publishableKey = root.value(QStringLiteral("publishable_key")).toString();
    // A missing "accounts" gives an empty array, so a seed file may carry the key alone.
    const QJsonArray accounts = root.value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue& account : accounts)
        settings.seedAccounts.append(readAccount(account));
}

} // namespace

const QStringList& profileColumns()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // the program ends.
    static const QStringList columns{
        QStringLiteral("email"),          QStringLiteral("display_name"),     QStringLiteral("business_name"),
        QStringLiteral("business_address"), QStringLiteral("business_phone"), QStringLiteral("business_email"),
        QStringLiteral("tax_rate_bps"),   QStringLiteral("invoice_prefix"),   QStringLiteral("invoice_terms"),
    };
    return columns;
}

ServiceSettings parseServiceSettings(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of Tallimor's hosted account service."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("database"), QStringLiteral("SQLite file of the service (created when missing)."), QStringLiteral("path")},
        {QStringLiteral("seed"), QStringLiteral("JSON settings file: publishable key and accounts to create."), QStringLiteral("path")},
        {QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one (default 54321)."), QStringLiteral("port")},
        {QStringLiteral("key"), QStringLiteral("Publishable key expected in the apikey header (overrides the seed)."), QStringLiteral("key")},
        {QStringLiteral("access-token-ttl"),
         QStringLiteral("Lifetime of access tokens in seconds (default 3600; 0 issues them already expired)."),
         QStringLiteral("seconds")},
        {QStringLiteral("pbkdf2-iterations"), QStringLiteral("PBKDF2 iterations for new password hashes (default 600000)."), QStringLiteral("count")},
        {QStringLiteral("delay-ms"), QStringLiteral("Answer every API request after this delay."), QStringLiteral("ms")},
        {QStringLiteral("hang"), QStringLiteral("Accept API requests and never answer them.")},
    });
    // process() ends the program itself after --help, an unknown option or a missing option value,
    // so the code below sees only well-formed options.
    parser.process(arguments);

    ServiceSettings settings;
    if (parser.isSet(QStringLiteral("seed")))
        readSeedFile(parser.value(QStringLiteral("seed")), settings);
    // Read after the seed so that the command line wins. An empty --key replaces the seed's key
    // too and is then refused below.
    if (parser.isSet(QStringLiteral("key")))
        settings.publishableKey = parser.value(QStringLiteral("key"));
    if (settings.publishableKey.isEmpty())
        throw SettingsError(QStringLiteral("no publishable key: give --key or \"publishable_key\" in the seed file"));
    settings.databasePath = parser.value(QStringLiteral("database"));
    if (settings.databasePath.isEmpty())
        throw SettingsError(QStringLiteral("--database is required"));
    const int port = positiveNumber(parser, QStringLiteral("port"), settings.port, 0);
    // Checked before the cast: 65536 would wrap to 0 in a quint16, and port 0 means any free port.
    if (port > 65535)
        throw SettingsError(QStringLiteral("--port must be at most 65535"));
    settings.port = static_cast<quint16>(port);
    settings.accessTokenTtlSeconds = positiveNumber(parser, QStringLiteral("access-token-ttl"), settings.accessTokenTtlSeconds, 0);
    // The minimum is 1 because PasswordHasher::verify refuses stored hashes with a lower count.
    settings.pbkdf2Iterations = positiveNumber(parser, QStringLiteral("pbkdf2-iterations"), settings.pbkdf2Iterations, 1);
    settings.simulation.delayMs = positiveNumber(parser, QStringLiteral("delay-ms"), 0, 0);
    // hangPath keeps its default here, so with --hang requests on any path hang.
    settings.simulation.hang = parser.isSet(QStringLiteral("hang"));
    return settings;
}

} // namespace tallimor::accountservice

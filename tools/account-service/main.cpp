// tallimor-account-service: the local stand-in of the hosted account service. See README.md.
#include "account_api.h"
#include "account_http_server.h"
#include "account_store.h"
#include "password_hasher.h"
#include "service_settings.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>
#include <exception>

using namespace tallimor::accountservice;

namespace {
int seedAccounts(AccountStore& store, const ServiceSettings& settings)
{
    const PasswordHasher hasher(settings.pbkdf2Iterations);
    int added = 0;
    for (const SeedAccount& account : settings.seedAccounts) {
        if (store.hasUserWithEmail(account.email))
            continue; // seeding again keeps existing accounts (and their passwords) as they are
        store.addUser(account, hasher.hash(account.password));
        ++added;
    }
    return added;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallimor-account-service"));
    try {
        const ServiceSettings settings = parseServiceSettings(QCoreApplication::arguments());
        AccountStore store(settings.databasePath);
        seedAccounts(store, settings);
        AccountApi api(store, ApiSettings{settings.publishableKey, settings.accessTokenTtlSeconds, settings.pbkdf2Iterations});
        AccountHttpServer server(api, settings.simulation);
        const quint16 port = server.listen(QHostAddress::LocalHost, settings.port);
        if (port == 0) {
            std::fprintf(stderr, "tallimor-account-service: cannot listen on 127.0.0.1:%u\n", unsigned(settings.port));
            return 1;
        }
        // The first line is for scripts and tests that started us on port 0.
        std::printf("listening 127.0.0.1:%u\n", unsigned(port));
        std::fflush(stdout);
        return QCoreApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tallimor-account-service: %s\n", error.what());
        return 2;
    }
}

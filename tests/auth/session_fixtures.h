#pragma once
// The session against the real local account service: each "run" of the program is a fresh
// account service client (reading the session file an earlier run left) and a fresh
// provider container over one database file.
#include "auth/auth_controller.h"
#include "auth/client_fixtures.h"
#include "data/app_database.h"
#include "data/models/business_profile.h"
#include "data/repositories/settings_repository.h"
#include "providers/change_counter.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "support/future_wait.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <functional>

namespace tallimor::test {


// Runs a statement on the account service's own database file (its profile rows), as an
// administrator of the hosted service would.
inline void onServiceDatabase(const AccountServiceProcess& service, const QString& sql, const QVariantList& args = {})
{
    const QString connection = QStringLiteral("account-service-admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(service.databasePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(sql));
        for (const QVariant& arg : args)
            query.addBindValue(arg);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(connection);
}

class SessionFixture : public ClientFixture {
public:
    enum class Kind { Loading, SignedIn, SignedOut, Error };

protected:
    void SetUp() override
    {
        if (const auto missing = AccountServiceProcess::missingReason())
            FAIL() << missing->toStdString();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        m_database = AppDatabase::openAt(m_dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Threaded);
    }

    void TearDown() override
    {
        m_container.reset();
        delete SupabaseClient::instance(); // this test's client goes with the test
    }

    // A new start of the program against `baseUrl` (the service by default). The
    // controller is built at once, as the router's first redirect does.
    void startRun(const QUrl& baseUrl = {})
    {
        m_container.reset();
        SupabaseClient::initialize(clientOptions(baseUrl.isEmpty() ? m_service.baseUrl() : baseUrl));
        m_container = std::make_unique<ProviderContainer>(m_database);
        m_states.clear();
        counter(); // builds the controller, and listens from the first change on
        controller().watch(&m_watcher, [this] { m_states.push_back(kindOf(controller().state())); });
        m_states.clear();
    }
    // startRun() and wait until the session is settled.
    void startRunAndSettle(const QUrl& baseUrl = {})
    {
        startRun(baseUrl);
        ASSERT_TRUE(spinUntil([this] { return !controller().state().isLoading(); }));
    }

    Providers& providers() { return m_container->providers(); }
    AuthController& controller() { return *providers().authControllerProvider.get(); }
    ChangeCounter& counter() { return *providers().authListenableProvider.get(); }
    int tick() { return m_container->refreshTick().value(); }

    // Waits for an operation of the controller; answers its failure, if any.
    std::exception_ptr await(QFuture<void> future)
    {
        EXPECT_TRUE(spinUntil([&] { return future.isFinished(); }));
        try {
            future.waitForFinished();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    void signIn(const AccountServiceProcess::Account& account)
    {
        ASSERT_FALSE(await(controller().signIn(account.email, account.password)));
        ASSERT_TRUE(controller().user());
    }

    template <typename F>
    auto onDatabase(F fn)
    {
        auto future = m_database->run(std::move(fn));
        EXPECT_TRUE(spinUntil([&] { return future.isFinished(); }));
        return future.result();
    }
    // The cache row's user_json, or none without a row.
    std::optional<QString> cachedJson()
    {
        const Rows rows = onDatabase([](AppDatabase& db) {
            return db.query(QStringLiteral("auth_session"), {{}, QStringLiteral("id = 1"), {}, {}, {}});
        });
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first().value(QStringLiteral("user_json")).toString();
    }
    void writeCache(const QString& json)
    {
        onDatabase([json](AppDatabase& db) {
            db.insert(QStringLiteral("auth_session"), {{QStringLiteral("id"), 1}, {QStringLiteral("user_json"), json}},
                      ConflictRule::Replace);
            return true;
        });
    }
    Row profileRow()
    {
        return onDatabase([](AppDatabase& db) {
            SettingsRepository(db).get(); // creates the row when missing
            return db.query(QStringLiteral("business_profile"), {{}, QStringLiteral("id = 1"), {}, {}, {}}).first();
        });
    }

    static Kind kindOf(const AsyncValue<std::optional<AuthUser>>& state)
    {
        if (state.isLoading())
            return Kind::Loading;
        if (state.hasError())
            return Kind::Error;
        return state.data()->has_value() ? Kind::SignedIn : Kind::SignedOut;
    }

    AccountServiceProcess m_service;
    std::shared_ptr<AppDatabase> m_database;
    std::unique_ptr<ProviderContainer> m_container;
    QObject m_watcher;
    std::vector<Kind> m_states; // every state the controller went through since startRun()
};

inline void PrintTo(SessionFixture::Kind kind, std::ostream* out)
{
    const char* names[] = {"Loading", "SignedIn", "SignedOut", "Error"};
    *out << names[int(kind)];
}

} // namespace tallimor::test

// Properties of the local account service itself (tools/account-service), seen through the
// client and its database file.
#include "auth/auth_errors.h"
#include "auth/client_fixtures.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tallimor {
namespace {

using test::AccountServiceProcess;
using test::failureOf;
using test::waitForFuture;

class AccountServiceTest : public test::ServiceFixture {};

TEST_F(AccountServiceTest, StoresOnlySaltedPbkdf2Hashes)
{
    const QString connection = QStringLiteral("account-service-inspection");
    QStringList hashes;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_service.databasePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("SELECT password_hash FROM users"), db);
        while (query.next())
            hashes.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(connection);

    ASSERT_EQ(hashes.size(), 3);
    QStringList salts;
    for (const QString& hash : hashes) {
        const QStringList parts = hash.split(u'$');
        ASSERT_EQ(parts.size(), 4) << hash.toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
        EXPECT_FALSE(hash.contains(AccountServiceProcess::kOwner.password));
        salts.append(parts[2]);
    }
    salts.removeDuplicates();
    EXPECT_EQ(salts.size(), 3) << "every hash has its own salt";
}

TEST_F(AccountServiceTest, SigningSecretBelongsToTheDatabaseNotTheProgram)
{
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);

    // The same database after a restart still accepts the token…
    ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
    const auto restarted = clientRestoredFrom(session);
    auto sameDatabase = restarted->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(sameDatabase));
    EXPECT_TRUE(sameDatabase.result());

    // …while a service with a database of its own never signed it.
    AccountServiceProcess other;
    ASSERT_TRUE(other.start()) << other.errorString().toStdString();
    SupabaseClient::Options options = clientOptions(other.baseUrl());
    options.sessionFilePath = m_dir.filePath(QStringLiteral("foreign/account-session.json"));
    ASSERT_TRUE(session_file::save(options.sessionFilePath, session));
    const auto stranger = makeClient(options);
    auto foreign = stranger->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(foreign));
    const auto error = failureOf<ServiceResponseError>(foreign);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status(), 401);
}

TEST_F(AccountServiceTest, RefusesAnAccessTokenPastItsExpiry)
{
    // Tokens that are expired the moment they are issued: nothing to wait for.
    ASSERT_TRUE(m_service.start({QStringLiteral("--access-token-ttl"), QStringLiteral("0")}));
    SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);

    // Pretend the client's clock says otherwise, so the expired token is actually sent.
    session.expiresAt += 3600;
    const auto restored = clientRestoredFrom(session);
    auto read = restored->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(read));
    const auto error = failureOf<ServiceResponseError>(read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceResponseError::Reason::RequestRefused);
    EXPECT_EQ(error->message(), QStringLiteral("JWT expired"));
}

TEST_F(AccountServiceTest, StartedHangingAnswersNothingUntilTheControlEndpointSaysSo)
{
    ASSERT_TRUE(m_service.start({QStringLiteral("--hang")}));
    SupabaseClient::Options options = clientOptions(m_service.baseUrl());
    options.authRequestLimit = 300ms;
    const auto client = makeClient(options);

    auto hung = client->signInWithPassword(AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password);
    ASSERT_TRUE(waitForFuture(hung));
    const auto error = failureOf<ServiceUnreachableError>(hung);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceUnreachableError::Reason::TimedOut);
    EXPECT_FALSE(client->currentSession());

    ASSERT_TRUE(m_service.setSimulation(0, false));
    // A client with the usual limit: the answer must not race a 300 ms timer on a busy machine.
    auto answered = m_client->signInWithPassword(AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password);
    ASSERT_TRUE(waitForFuture(answered));
    EXPECT_EQ(answered.result().user.id, AccountServiceProcess::kOwner.id);
}

} // namespace
} // namespace tallimor

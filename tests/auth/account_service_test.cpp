// Properties of the local account service itself (tools/account-service), seen through the
// client and its database file.
#include "auth/auth_errors.h"
#include "auth/client_fixtures.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tallimor {
namespace {

using test::AccountServiceProcess;
using test::failureOf;
using test::waitForFuture;

// Looks at the service from three sides: through the client, through raw requests that bypass the
// client's session handling, and through the SQLite file the service writes.
class AccountServiceTest : public test::ServiceFixture {
protected:
    struct Answer {
        // Stays 0 when no HTTP answer arrived, because a missing status attribute converts to 0.
        int status = 0;
        QJsonObject body;
    };

    // GET /auth/v1/user as the hosted service's own clients send it.
    Answer currentUser(const std::optional<QString>& bearer, bool withKey = true)
    {
        // A manager of its own sends exactly the headers set below; the client would add its own
        // token or refresh it first.
        QNetworkAccessManager network;
        // Keeps a proxy configured on the machine from catching the request to the local service.
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(m_service.baseUrl().resolved(QUrl(QStringLiteral("/auth/v1/user"))));
        if (withKey)
            request.setRawHeader("apikey", AccountServiceProcess::kKey.toUtf8());
        // An empty optional sends no Authorization header at all, which the service answers
        // differently from a malformed token.
        if (bearer)
            request.setRawHeader("Authorization", "Bearer " + bearer->toUtf8());
        // Declared after the manager and therefore destroyed before it, so the reply is not
        // deleted twice as a child of the manager.
        const std::unique_ptr<QNetworkReply> reply(network.get(request));
        EXPECT_TRUE(test::spinUntil([&] { return reply->isFinished(); }));
        // Refusals are read in the same way as successes, since their JSON explains the reason. A
        // body that is not a JSON object becomes an empty one.
        return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      QJsonDocument::fromJson(reply->readAll()).object()};
    }
};

bool isUtcTime(const QJsonValue& value)
{
    // Both halves are needed: "2026-12-16T08:00:00Z" passes, while the same instant written with
    // "+00:00" is a valid date but fails on the ending.
    return value.isString() && QDateTime::fromString(value.toString(), Qt::ISODate).isValid()
           && value.toString().endsWith(u'Z');
}

TEST_F(AccountServiceTest, StoresOnlySaltedPbkdf2Hashes)
{
    const QString connection = QStringLiteral("account-service-inspection");
    QStringList hashes;
    {
        // The connection and the query live in this block because removeDatabase() expects that
        // nothing uses the connection any more.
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
        // A stored hash has four parts separated by "$", with the scheme at index 0 and the salt
        // at index 2.
        const QStringList parts = hash.split(u'$');
        ASSERT_EQ(parts.size(), 4) << hash.toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
        EXPECT_FALSE(hash.contains(AccountServiceProcess::kOwner.password));
        salts.append(parts[2]);
    }
    // Two accounts sharing a salt would shrink the list below three.
    salts.removeDuplicates();
    EXPECT_EQ(salts.size(), 3) << "every hash has its own salt";
}

TEST_F(AccountServiceTest, SigningSecretBelongsToTheDatabaseNotTheProgram)
{
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);

    // The same database after a restart still accepts the token…
    ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
    // The restored client sends the token issued before the restart. Signing in again would
    // produce a new token and prove nothing about the old one.
    const auto restarted = clientRestoredFrom(session);
    auto sameDatabase = restarted->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(sameDatabase));
    EXPECT_TRUE(sameDatabase.result());

    // …while a service with a database of its own never signed it.
    AccountServiceProcess other;
    ASSERT_TRUE(other.start()) << other.errorString().toStdString();
    SupabaseClient::Options options = clientOptions(other.baseUrl());
    // A separate path keeps this copy from overwriting the session file of the other clients. The
    // file is saved before the client is made, so that the client finds it when it starts.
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
    // m_client was made before the restart and still reaches the service.
    SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);

    // Pretend the client's clock says otherwise, so the expired token is actually sent.
    session.expiresAt += 3600;
    // Only the client's note of the expiry moved, by one hour; the time inside the signed token is
    // unchanged. The client therefore sees no need to refresh, and the service has to do the
    // refusing.
    const auto restored = clientRestoredFrom(session);
    auto read = restored->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(read));
    const auto error = failureOf<ServiceResponseError>(read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceResponseError::Reason::RequestRefused);
    EXPECT_EQ(error->message(), QStringLiteral("JWT expired"));
}

TEST_F(AccountServiceTest, CurrentUserAnswersTheHolderOfAValidAccessToken)
{
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);

    const Answer answer = currentUser(session.accessToken);

    ASSERT_EQ(answer.status, 200);
    const QJsonObject& user = answer.body;
    EXPECT_EQ(user.value(QStringLiteral("id")).toString(), AccountServiceProcess::kOwner.id);
    EXPECT_EQ(user.value(QStringLiteral("email")).toString(), AccountServiceProcess::kOwner.email);
    EXPECT_EQ(user.value(QStringLiteral("aud")).toString(), QStringLiteral("authenticated"));
    EXPECT_EQ(user.value(QStringLiteral("role")).toString(), QStringLiteral("authenticated"));
    EXPECT_TRUE(isUtcTime(user.value(QStringLiteral("email_confirmed_at"))));
    EXPECT_TRUE(isUtcTime(user.value(QStringLiteral("created_at"))));
    EXPECT_TRUE(isUtcTime(user.value(QStringLiteral("last_sign_in_at"))));
    EXPECT_TRUE(isUtcTime(user.value(QStringLiteral("updated_at"))));
    EXPECT_EQ(user.value(QStringLiteral("app_metadata")).toObject().value(QStringLiteral("provider")).toString(),
              QStringLiteral("email"));
    EXPECT_FALSE(user.contains(QStringLiteral("password_hash")));
    // Looks at the values as well as the key above, so a hash returned under some other top-level
    // name is caught too.
    for (auto it = user.begin(); it != user.end(); ++it)
        EXPECT_FALSE(it->toString().startsWith(QStringLiteral("pbkdf2"))) << it.key().toStdString();
}

TEST_F(AccountServiceTest, CurrentUserRefusesWhatIsNotAValidTokenOfALiveSession)
{
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);
    QString tampered = session.accessToken;
    // The swap changes the character whatever it was. The second to last is used because the last
    // base64url character can hold bits that decoding drops, so changing that one might leave the
    // signature the same.
    tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == u'A' ? u'B' : u'A';

    // Signed out elsewhere: the token is still well signed, its session is gone.
    const auto other = makeClient(m_service.baseUrl());
    // A different account, so that signing out here leaves the owner's session alive for the other
    // cases.
    const SupabaseSession ended = signIn(*other, AccountServiceProcess::kNoProfile);
    auto signedOut = other->signOut();
    ASSERT_TRUE(test::waitForFuture(signedOut));

    // Expired the moment it was issued (the signing secret stays with the database file).
    ASSERT_TRUE(m_service.start({QStringLiteral("--access-token-ttl"), QStringLiteral("0")}));
    // The tampered and signed-out tokens were issued before this restart, with the earlier
    // lifetime, so they are refused for their own reasons and not as expired.
    const SupabaseSession expired = signIn(*makeClient(m_service.baseUrl()), AccountServiceProcess::kOwner);

    struct Case {
        const char* name;
        std::optional<QString> bearer;
        int status;
        QString errorCode;
        QString message;
    };
    // The statuses separate two situations: 401 where no valid token was presented, 403 where the
    // token verifies but the session it names has ended.
    const Case cases[] = {
        {"no token", std::nullopt, 401, QStringLiteral("no_authorization"), QStringLiteral("This endpoint requires a Bearer token")},
        {"not a token", QStringLiteral("not-a-jwt"), 401, QStringLiteral("bad_jwt"),
         QStringLiteral("invalid JWT: unable to parse or verify signature, token is malformed")},
        {"the publishable key", AccountServiceProcess::kKey, 401, QStringLiteral("bad_jwt"),
         QStringLiteral("invalid JWT: unable to parse or verify signature, token is malformed")},
        {"tampered signature", tampered, 401, QStringLiteral("bad_jwt"),
         QStringLiteral("invalid JWT: unable to parse or verify signature, signature is invalid")},
        {"expired", expired.accessToken, 401, QStringLiteral("bad_jwt"), QStringLiteral("JWT expired")},
        {"signed out", ended.accessToken, 403, QStringLiteral("session_not_found"),
         QStringLiteral("Session from session_id claim in JWT does not exist")},
    };
    for (const Case& c : cases) {
        const Answer answer = currentUser(c.bearer);
        EXPECT_EQ(answer.status, c.status) << c.name;
        // The body repeats the HTTP status as a number in "code", next to the textual
        // "error_code".
        EXPECT_EQ(answer.body.value(QStringLiteral("code")).toInt(), c.status) << c.name;
        EXPECT_EQ(answer.body.value(QStringLiteral("error_code")).toString(), c.errorCode) << c.name;
        EXPECT_EQ(answer.body.value(QStringLiteral("msg")).toString(), c.message) << c.name;
        // A refusal must not carry user data along with the error.
        EXPECT_FALSE(answer.body.contains(QStringLiteral("id"))) << c.name;
    }

    // The key comes first, as for every endpoint.
    const Answer withoutKey = currentUser(session.accessToken, false);
    // The token sent here is still valid, so the missing key is the one thing that can cause the
    // refusal. This answer also has a different shape, with its text under "message" instead of
    // "msg".
    EXPECT_EQ(withoutKey.status, 401);
    EXPECT_EQ(withoutKey.body.value(QStringLiteral("message")).toString(), QStringLiteral("No API key found in request"));
}

TEST_F(AccountServiceTest, StartedHangingAnswersNothingUntilTheControlEndpointSaysSo)
{
    ASSERT_TRUE(m_service.start({QStringLiteral("--hang")}));
    SupabaseClient::Options options = clientOptions(m_service.baseUrl());
    // A short limit ends the hanging request quickly. It belongs to this client's options alone
    // and does not change m_client.
    options.authRequestLimit = 300ms;
    const auto client = makeClient(options);

    auto hung = client->signInWithPassword(AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password);
    ASSERT_TRUE(waitForFuture(hung));
    const auto error = failureOf<ServiceUnreachableError>(hung);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceUnreachableError::Reason::TimedOut);
    // A sign-in that timed out must leave no half-made session behind.
    EXPECT_FALSE(client->currentSession());

    // Zero delay and no hanging: the running service starts to answer without being restarted.
    ASSERT_TRUE(m_service.setSimulation(0, false));
    // A client with the usual limit: the answer must not race a 300 ms timer on a busy machine.
    auto answered = m_client->signInWithPassword(AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password);
    ASSERT_TRUE(waitForFuture(answered));
    EXPECT_EQ(answered.result().user.id, AccountServiceProcess::kOwner.id);
}

} // namespace
} // namespace tallimor

// SupabaseClient against the real local account service (tools/account-service) on a free
// port, and against a scripted server for answers the real service never gives.
#include "auth/auth_errors.h"
#include "auth/client_fixtures.h"
#include "auth/supabase_client.h"
#include "core/clock.h"
#include "support/scripted_http_server.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

using test::AccountServiceProcess;
using test::failureOf;
using test::ScriptedHttpServer;
using test::waitForFuture;

using test::ClientFixture;
using test::fileMode;

// Adds nothing to ServiceFixture, whose m_service and m_client the tests below use. It gives the
// suite its name and a base to which RefusedSignInTest can add a parameter.
class SupabaseClientTest : public test::ServiceFixture {};

TEST_F(SupabaseClientTest, SignInKeepsTheSessionInAnOwnerOnlyFileThatTheNextRunRestores)
{
    // A file left world-readable by something else must not keep its mode.
    QDir().mkpath(QFileInfo(sessionPath()).absolutePath());
    // QFile creates a missing file but not its missing directories, so the path has to be made
    // before this open can succeed.
    QFile stale(sessionPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    ::chmod(QFile::encodeName(sessionPath()).constData(), 0644);

    // Counted from before the sign-in, since a signal emitted ahead of the connection would be
    // lost. One sign-in must signal exactly once.
    int changes = 0;
    QObject::connect(m_client.get(), &SupabaseClient::sessionChanged, [&changes] { ++changes; });
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);

    EXPECT_EQ(session.user.id, AccountServiceProcess::kOwner.id);
    EXPECT_EQ(session.user.email, AccountServiceProcess::kOwner.email);
    // expiresAt is an absolute time in seconds since the epoch, not a lifetime, so it is compared
    // with the present. A lower bound leaves room for the time the sign-in itself takes.
    EXPECT_GT(session.expiresAt, QDateTime::currentSecsSinceEpoch() + 3000);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(m_client->currentUser());
    EXPECT_EQ(m_client->currentUser()->id, AccountServiceProcess::kOwner.id);
    // Opening an existing file for writing leaves its mode alone, so this passes only if saving
    // the session also narrows the permissions of the file that was already there.
    EXPECT_EQ(fileMode(sessionPath()), 0600u);

    // Nothing but the session file links this client to m_client. The session must be there as
    // soon as the client is built, without waiting for any request.
    const auto nextRun = makeClient(m_service.baseUrl());
    ASSERT_TRUE(nextRun->currentSession());
    EXPECT_EQ(nextRun->currentSession()->accessToken, session.accessToken);
    EXPECT_EQ(nextRun->currentSession()->refreshToken, session.refreshToken);
    auto row = nextRun->fetchAccountRow(session.user.id);
    // A wait that ran out must end the test here, because result() on an unfinished QFuture
    // blocks. A failed future counts as finished, and its result() rethrows the stored exception.
    // The next check is on the optional inside: did the read find a row?
    ASSERT_TRUE(waitForFuture(row));
    ASSERT_TRUE(row.result());
    EXPECT_EQ(row.result()->value(QStringLiteral("business_name")).toString(), QStringLiteral("Olive's Rentals"));
}

// One sign-in the real service turns down: what is sent (email, password, key) and the three parts
// of the AuthApiError that must come back.
struct RefusedSignIn {
    const char* name;
    QString email;
    QString password;
    QString key;
    int status;
    // Empty when the answer carries no code, as for a wrong API key. QString compares null and
    // empty as equal, so QString() matches either.
    QString errorCode;
    QString message;
};

// Takes WithParamInterface instead of TestWithParam, because the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second copy of that base.
class RefusedSignInTest : public SupabaseClientTest, public ::testing::WithParamInterface<RefusedSignIn> {};

TEST_P(RefusedSignInTest, RaisesTheServiceMessageAndKeepsNoSession)
{
    const RefusedSignIn& c = GetParam();
    // The key is part of the options a client is built with, so each case needs a client of its
    // own and cannot use m_client.
    SupabaseClient::Options options = clientOptions(m_service.baseUrl());
    options.publishableKey = c.key;
    const auto client = makeClient(options);
    auto future = client->signInWithPassword(c.email, c.password);
    ASSERT_TRUE(waitForFuture(future));

    const auto error = failureOf<AuthApiError>(future);
    ASSERT_TRUE(error) << "expected an AuthApiError";
    EXPECT_EQ(error->status(), c.status);
    EXPECT_EQ(error->errorCode(), c.errorCode);
    EXPECT_EQ(error->message(), c.message);
    EXPECT_FALSE(client->currentSession());
    // A refused sign-in must not leave a file either, or the next client built on this path would
    // try to restore it.
    EXPECT_FALSE(QFile::exists(sessionPath()));
}

// Shared by the wrong password, the unknown email and the padded password. The same text and code
// for all three means the answer does not tell whether an address has an account.
const QString kInvalid = QStringLiteral("Invalid login credentials");
// The last argument turns each case's name into the end of its test name, as in
// Cases/RefusedSignInTest.RaisesTheServiceMessageAndKeepsNoSession/WrongPassword. GoogleTest needs
// these names to be unique and to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSignInTest,
    ::testing::Values(
        RefusedSignIn{"WrongPassword", AccountServiceProcess::kOwner.email, QStringLiteral("wrong"), AccountServiceProcess::kKey,
                      400, QStringLiteral("invalid_credentials"), kInvalid},
        RefusedSignIn{"UnknownEmail", QStringLiteral("nobody@tallimor.test"), QStringLiteral("x"), AccountServiceProcess::kKey,
                      400, QStringLiteral("invalid_credentials"), kInvalid},
        // The client sends both texts exactly as given: a password is never trimmed.
        RefusedSignIn{"PasswordWithTrailingSpace", AccountServiceProcess::kOwner.email,
                      AccountServiceProcess::kOwner.password + u' ', AccountServiceProcess::kKey, 400,
                      QStringLiteral("invalid_credentials"), kInvalid},
        RefusedSignIn{"UnconfirmedEmail", AccountServiceProcess::kUnconfirmed.email, AccountServiceProcess::kUnconfirmed.password,
                      AccountServiceProcess::kKey, 400, QStringLiteral("email_not_confirmed"), QStringLiteral("Email not confirmed")},
        RefusedSignIn{"WrongApiKey", AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password,
                      QStringLiteral("not-the-key"), 401, QString(), QStringLiteral("Invalid API key")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupabaseClientTest, AccountReadSeesOnlyTheSignedInUsersOwnRow)
{
    // Has to come before signIn, which gives m_client a session. Reading without one is no error:
    // the future succeeds with an empty optional, where a failure would make result() throw.
    auto anonymous = m_client->fetchAccountRow(AccountServiceProcess::kOwner.id);
    ASSERT_TRUE(waitForFuture(anonymous));
    EXPECT_FALSE(anonymous.result()) << "without a session no row is visible";

    signIn(*m_client, AccountServiceProcess::kOwner);
    auto own = m_client->fetchAccountRow(AccountServiceProcess::kOwner.id);
    auto other = m_client->fetchAccountRow(AccountServiceProcess::kNoProfile.id);
    ASSERT_TRUE(waitForFuture(own));
    ASSERT_TRUE(waitForFuture(other));
    ASSERT_TRUE(own.result());
    const QJsonObject row = *own.result();
    EXPECT_EQ(row.value(QStringLiteral("display_name")).toString(), QStringLiteral("Olive Owner"));
    // The fraction must survive the trip: a client that read the number as an integer would give
    // 825 here.
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("tax_rate_bps")).toDouble(), 825.9);
    // isNull() holds for a JSON null but not for a missing key, which QJsonObject::value() returns
    // as Undefined. So this also shows that the column is present in the row.
    EXPECT_TRUE(row.value(QStringLiteral("invoice_terms")).isNull());
    EXPECT_FALSE(other.result());

    // Built on the same session file, this client starts with the owner's session, and the sign-in
    // on the next line replaces it.
    const auto bare = makeClient(m_service.baseUrl());
    signIn(*bare, AccountServiceProcess::kNoProfile);
    auto missing = bare->fetchAccountRow(AccountServiceProcess::kNoProfile.id);
    ASSERT_TRUE(waitForFuture(missing));
    EXPECT_FALSE(missing.result()) << "an account without a profile row reads as none";
}

TEST_F(SupabaseClientTest, ExpiredAccessTokenIsRefreshedOnceAndTheSpentRefreshTokenIsRefused)
{
    const SupabaseSession first = signIn(*m_client, AccountServiceProcess::kOwner);
    // Moves the clock this process reads to a minute past the expiry, while the service runs as
    // its own process on real time. The refresh therefore comes from the client's own check of
    // expiresAt, not from a refusal by the service.
    const ScopedFixedClock later(QDateTime::fromSecsSinceEpoch(first.expiresAt + 60));

    // Two reads at once must share one refresh: a second exchange of the same token
    // would be refused and end the session.
    auto read1 = m_client->fetchAccountRow(first.user.id);
    // Started before read1 is waited for, so that both reads find the expired token while no
    // renewed one has arrived yet.
    auto read2 = m_client->fetchAccountRow(first.user.id);
    ASSERT_TRUE(waitForFuture(read1));
    ASSERT_TRUE(waitForFuture(read2));
    EXPECT_TRUE(read1.result());
    EXPECT_TRUE(read2.result());

    const auto renewed = m_client->currentSession();
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed->refreshToken, first.refreshToken);
    // Reads the file directly rather than through a client. If it still held the first refresh
    // token, the next run would present a spent one and lose the session.
    const auto persisted = session_file::load(sessionPath());
    ASSERT_TRUE(persisted);
    EXPECT_EQ(persisted->refreshToken, renewed->refreshToken) << "the newest token is persisted";

    // Whoever still holds the spent token is turned away, and forgets its session.
    const auto replay = clientRestoredFrom(first);
    // The clock still stands past the expiry, so this client has to refresh before it can read.
    // The refusal of that refresh comes out of the read's own future, as an AuthApiError and not
    // as the ServiceResponseError of a refused read.
    auto refused = replay->fetchAccountRow(first.user.id);
    ASSERT_TRUE(waitForFuture(refused));
    const auto error = failureOf<AuthApiError>(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Invalid Refresh Token: Already Used"));
    EXPECT_FALSE(replay->currentSession());
}

// A token with ten seconds or less to live is renewed before a request leaves with it; one
// with a second more still goes as it is.
TEST_F(SupabaseClientTest, AccessTokenIsRenewedWithinTenSecondsOfItsExpiryAndNotBefore)
{
    const struct {
        int secondsLeft;
        bool renewed;
    } cases[] = {{10, true}, {11, false}};
    // Each pass signs in afresh, so the second case does not start from the session renewed in the
    // first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        const auto client = makeClient(m_service.baseUrl());
        const SupabaseSession first = signIn(*client, AccountServiceProcess::kOwner);
        // Set after the sign-in, because it is derived from that session's expiry. If expiresAt
        // were 1000, the clock would stand at 990 in the first case, which renews, and at 989 in
        // the second, which does not. It ends with the pass, so the next sign-in runs on real time
        // again.
        const ScopedFixedClock now(QDateTime::fromSecsSinceEpoch(first.expiresAt - c.secondsLeft));
        auto read = client->fetchAccountRow(first.user.id);
        ASSERT_TRUE(waitForFuture(read));
        EXPECT_TRUE(read.result());
        const auto session = client->currentSession();
        ASSERT_TRUE(session);
        // The service signs the same claims alike within a second: only the refresh token
        // surely differs after a renewal.
        EXPECT_EQ(session->refreshToken != first.refreshToken, c.renewed);
    }
}

TEST_F(SupabaseClientTest, SignOutEndsTheSessionAtTheService)
{
    // Keeps a copy of both tokens, since signOut makes the client forget them and they are tried
    // again below.
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);
    auto signOut = m_client->signOut();
    ASSERT_TRUE(waitForFuture(signOut));
    EXPECT_FALSE(m_client->currentSession());
    EXPECT_FALSE(QFile::exists(sessionPath()));

    // Both tokens of the ended session are now worthless.
    const auto copy = clientRestoredFrom(session);
    // By the clock the access token still has time left, so it is sent without a refresh and the
    // service itself refuses it. That is why the error is a ServiceResponseError with status 401.
    auto read = copy->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(read));
    const auto readError = failureOf<ServiceResponseError>(read);
    ASSERT_TRUE(readError);
    EXPECT_EQ(readError->status(), 401);

    // Asked for explicitly, as an unexpired access token triggers no refresh. The service's own
    // message below shows that the refused read left the refresh token in place to be sent.
    auto refresh = copy->refreshSession();
    ASSERT_TRUE(waitForFuture(refresh));
    const auto refreshError = failureOf<AuthApiError>(refresh);
    ASSERT_TRUE(refreshError);
    EXPECT_EQ(refreshError->message(), QStringLiteral("Invalid Refresh Token: Session Revoked"));
}

TEST_F(SupabaseClientTest, SignOutWhileTheServiceIsDownStillForgetsTheSession)
{
    signIn(*m_client, AccountServiceProcess::kOwner);
    // Stopped only now, because the sign-in above needs a live service.
    m_service.stop();

    auto signOut = m_client->signOut();
    ASSERT_TRUE(waitForFuture(signOut));
    // waitForFuture is also satisfied by a future that failed. waitForFinished rethrows a stored
    // exception, so this is the line that shows the sign-out succeeded although the service could
    // not be told.
    EXPECT_NO_THROW(signOut.waitForFinished());
    EXPECT_FALSE(m_client->currentSession());
    EXPECT_FALSE(QFile::exists(sessionPath()));
    EXPECT_FALSE(makeClient(m_service.baseUrl())->currentSession()) << "the next run starts signed out";
}

TEST_F(SupabaseClientTest, ServiceThatNeverAnswersEndsTheReadAtItsLimitAndKeepsTheSession)
{
    using namespace std::chrono_literals;
    const SupabaseSession session = signIn(*m_client, AccountServiceProcess::kOwner);
    SupabaseClient::Options options = clientOptions(m_service.baseUrl());
    options.tableReadLimit = 1500ms; // ten times the slow answer below, so that one always fits
    const auto client = makeClient(options); // the same session, from its file
    // The first argument is the delay of an answer in milliseconds, and true makes the service
    // hold its answers back for good. It comes after the sign-in, which needs an answer.
    ASSERT_TRUE(m_service.setSimulation(0, true));

    QElapsedTimer elapsed;
    elapsed.start();
    auto read = client->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(read));
    const auto error = failureOf<ServiceUnreachableError>(read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceUnreachableError::Reason::TimedOut);
    // Five percent off 1500 ms is 1425 ms, so 1400 leaves a little room below the earliest allowed
    // firing.
    EXPECT_GE(elapsed.elapsed(), 1400) << "not before the limit (timers may fire 5% early)";
    EXPECT_LT(elapsed.elapsed(), 10000) << "the limit ends it, not the auth request limit";
    EXPECT_TRUE(client->currentSession()) << "an unreachable service is no reason to sign out";

    // Back to a slow but live service: an answer within the limit is taken.
    ASSERT_TRUE(m_service.setSimulation(150, false));
    // Uses the same client again, to show that a read that timed out does not spoil the ones after
    // it.
    auto slow = client->fetchAccountRow(session.user.id);
    ASSERT_TRUE(waitForFuture(slow));
    EXPECT_TRUE(slow.result());
}

TEST_F(ClientFixture, ServiceThatRefusesConnectionsIsReportedAsUnreachable)
{
    // Nothing listens on this port, so the connection fails at once. The reason must then be
    // ConnectionRefused, kept apart from the TimedOut of a service that accepts but stays silent.
    const auto client = makeClient(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::closedPort())));
    auto signIn = client->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForFuture(signIn));
    const auto error = failureOf<ServiceUnreachableError>(signIn);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceUnreachableError::Reason::ConnectionRefused);
}

// Answers of the sign-in endpoint a real service may give, and what the client makes of them.
struct SignInAnswer {
    const char* name;
    int status;
    QByteArray body;
    QString expectedMessage; // of the AuthApiError; empty: a ServiceResponseError is expected
    // Read only when expectedMessage is empty. The three such rows that leave it out expect
    // MalformedBody; ServerError names its own reason.
    ServiceResponseError::Reason expectedReason = ServiceResponseError::Reason::MalformedBody;
};

class SignInAnswerTest : public ClientFixture, public ::testing::WithParamInterface<SignInAnswer> {};

TEST_P(SignInAnswerTest, IsTurnedIntoTheRightError)
{
    const SignInAnswer& c = GetParam();
    ScriptedHttpServer server;
    server.setReply({c.status, c.body});
    const auto client = makeClient(server.url(QString()));
    auto future = client->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForFuture(future));

    // An answer with a readable message becomes an AuthApiError carrying that text; one the client
    // cannot use becomes a ServiceResponseError with a reason.
    if (!c.expectedMessage.isEmpty()) {
        const auto error = failureOf<AuthApiError>(future);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), c.expectedMessage);
    } else {
        const auto error = failureOf<ServiceResponseError>(future);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason(), c.expectedReason);
    }
    EXPECT_FALSE(client->currentSession());
    // Exactly one request, even for the 503: a failed sign-in is not repeated by the client.
    ASSERT_EQ(server.requestCount(), 1);
    // The space at the end of the prefix closes the request target, so an extra query parameter
    // would fail the check too.
    EXPECT_TRUE(server.requests().first().startsWith("POST /auth/v1/token?grant_type=password "));
    EXPECT_TRUE(server.requests().first().contains("apikey: test-publishable-key"));
}

// The rows fix which field supplies the message: error_description wins over error, msg wins over
// message ("first", not "second"), and error serves when it stands alone. A 503 is a ServerError
// even though its body holds a readable message, while a 400 that is not JSON counts as
// MalformedBody.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInAnswerTest,
    ::testing::Values(
        SignInAnswer{"OlderShape", 400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})",
                     QStringLiteral("Invalid login credentials")},
        SignInAnswer{"NewerShapeWithMsg", 400, R"({"code":400,"error_code":"x","msg":"first","message":"second"})",
                     QStringLiteral("first")},
        SignInAnswer{"NewerShapeWithMessage", 422, R"({"code":422,"message":"Email not confirmed"})",
                     QStringLiteral("Email not confirmed")},
        SignInAnswer{"OnlyError", 403, R"({"error":"forbidden"})", QStringLiteral("forbidden")},
        SignInAnswer{"MalformedSuccess", 200, "{\"access_token\": ", QString()},
        SignInAnswer{"SuccessWithoutTokens", 200, R"({"user":{"id":"u1"}})", QString()},
        SignInAnswer{"ClientErrorThatIsNotJson", 400, "<html>bad request</html>", QString()},
        SignInAnswer{"ServerError", 503, R"({"message":"down for maintenance"})", QString(),
                     ServiceResponseError::Reason::ServerError}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowsAnswer {
    const char* name;
    int status;
    QByteArray body;
    std::optional<ServiceResponseError::Reason> expectedError; // none: success
    // Compared only when expectedError is empty; rows that expect an error leave it at false.
    bool expectRow = false;
};

class AccountRowsAnswerTest : public ClientFixture, public ::testing::WithParamInterface<RowsAnswer> {};

TEST_P(AccountRowsAnswerTest, YieldsOneRowNoneOrAnError)
{
    const RowsAnswer& c = GetParam();
    ScriptedHttpServer server;
    server.setReply({c.status, c.body});
    const auto client = makeClient(server.url(QString()));
    auto future = client->fetchAccountRow(QStringLiteral("u1"));
    ASSERT_TRUE(waitForFuture(future));

    if (c.expectedError) {
        const auto error = failureOf<ServiceResponseError>(future);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason(), *c.expectedError);
    } else {
        EXPECT_EQ(future.result().has_value(), c.expectRow);
    }
    // There is no session here, so no refresh goes out ahead of the read and it is the only
    // request.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(server.requests().first().startsWith("GET /rest/v1/accounts?select=*&id=eq.u1 "));
}

// An empty array is a success without a row, but two rows are an error: the client does not pick
// one. The 401 becomes RequestRefused although its body has a message, unlike at sign-in, where
// such a message makes an AuthApiError.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountRowsAnswerTest,
    ::testing::Values(
        RowsAnswer{"OneRow", 200, R"([{"id":"u1"}])", std::nullopt, true},
        RowsAnswer{"NoRow", 200, "[]", std::nullopt, false},
        RowsAnswer{"TwoRows", 200, R"([{"id":"u1"},{"id":"u1"}])", ServiceResponseError::Reason::TooManyRows},
        RowsAnswer{"NotAnArray", 200, R"({"id":"u1"})", ServiceResponseError::Reason::MalformedBody},
        RowsAnswer{"MalformedJson", 200, "[{", ServiceResponseError::Reason::MalformedBody},
        RowsAnswer{"Refused", 401, R"({"code":"PGRST301","message":"JWT expired"})", ServiceResponseError::Reason::RequestRefused},
        RowsAnswer{"ServerError", 500, "oops", ServiceResponseError::Reason::ServerError}),
    [](const auto& info) { return std::string(info.param.name); });

// A token answer as the service gives it.
const QByteArray kSessionAnswer =
    R"({"access_token":"fresh-access","refresh_token":"fresh-refresh","expires_in":3600,"user":{"id":"u1","email":"a@b.test"}})";

// A server that sends the request elsewhere: the password (307 keeps the POST body) or the
// access token (the Authorization header) must not follow it there.
struct ForeignRedirect {
    const char* name;
    int status;
    bool readAccount; // else a sign-in
};

class ForeignRedirectTest : public ClientFixture, public ::testing::WithParamInterface<ForeignRedirect> {};

TEST_P(ForeignRedirectTest, IsRefusedAndTheOtherServerHearsNothing)
{
    const ForeignRedirect& c = GetParam();
    ScriptedHttpServer elsewhere; // another port: another origin
    // The other server would answer with a full success, so a client that followed the redirect
    // would end up with a row or a session, not with an error.
    elsewhere.setReply({200, c.readAccount ? QByteArray(R"([{"id":"u1"}])") : kSessionAnswer});
    ScriptedHttpServer server;
    server.setReply({c.status, QByteArray(), ScriptedHttpServer::Behaviour::Answer,
                     elsewhere.url(QStringLiteral("/collect")).toEncoded()});
    // Must come before makeClient, which reads the file when the client is built. With an hour
    // left, no refresh is sent ahead of the account read to use up the redirect. The macro is
    // needed because a failed ASSERT inside a helper returns from the helper only.
    ASSERT_NO_FATAL_FAILURE(leaveSession(Clock::now().toSecsSinceEpoch() + 3600)); // its access token is sent as it is
    const auto client = makeClient(server.url(QString()));

    // The two calls return futures of different types, so each branch takes out its error and the
    // checks after them are shared.
    std::optional<ServiceResponseError> error;
    if (c.readAccount) {
        auto read = client->fetchAccountRow(QStringLiteral("u1"));
        ASSERT_TRUE(waitForFuture(read));
        error = failureOf<ServiceResponseError>(read);
    } else {
        auto signIn = client->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("secret-password"));
        ASSERT_TRUE(waitForFuture(signIn));
        error = failureOf<ServiceResponseError>(signIn);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceResponseError::Reason::RedirectRefused);
    EXPECT_EQ(error->message(),
              QStringLiteral("The account service tried to send Tallimor to another address, so nothing was sent there."));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(elsewhere.requestCount(), 0) << "not even a request line reached the other server";
}

// 307 and 308 both keep the method and body of a POST, so either would carry the password along.
// For the account read a plain 302 is enough, since the token travels in a header of a GET.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignRedirectTest,
                         ::testing::Values(ForeignRedirect{"SignInTemporary", 307, false},
                                           ForeignRedirect{"SignInPermanent", 308, false},
                                           ForeignRedirect{"AccountReadFound", 302, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientFixture, RedirectWithinTheServiceIsFollowed)
{
    ScriptedHttpServer server;
    // The replies are given in turn. The Location is only a path, so it resolves against the
    // request's own address and stays on the same origin, which is what separates it from the
    // refused redirects above.
    server.setReplies({{307, QByteArray(), ScriptedHttpServer::Behaviour::Answer, "/v2/auth/v1/token?grant_type=password"},
                       {200, kSessionAnswer}});
    const auto client = makeClient(server.url(QString()));
    auto signIn = client->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForFuture(signIn));
    // A failed future holds no results, so the count shows success without throwing, and result()
    // below can be called.
    ASSERT_EQ(signIn.resultCount(), 1) << "the moved request signs in";
    EXPECT_EQ(signIn.result().accessToken, QStringLiteral("fresh-access"));
    ASSERT_EQ(server.requestCount(), 2);
    // The second request must still be a POST: a client that turned it into a GET would lose the
    // body with the email and password.
    EXPECT_TRUE(server.requests().last().startsWith("POST /v2/auth/v1/token?grant_type=password "));
}

// An answer past any the service gives is cut off, whether it ends (and would parse) or not.
struct OversizedAnswer {
    const char* name;
    ScriptedHttpServer::Reply reply;
};

class OversizedAnswerTest : public ClientFixture, public ::testing::WithParamInterface<OversizedAnswer> {};

TEST_P(OversizedAnswerTest, EndsTheSignInWithoutReadingOn)
{
    ScriptedHttpServer server;
    server.setReply(GetParam().reply);
    const auto client = makeClient(server.url(QString()));
    QElapsedTimer elapsed;
    elapsed.start();
    auto signIn = client->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForFuture(signIn));
    const auto error = failureOf<ServiceResponseError>(signIn);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceResponseError::Reason::AnswerTooLarge);
    EXPECT_EQ(error->message(),
              QStringLiteral("The account service sent far more than an answer should be, so Tallimor stopped reading it."));
    EXPECT_FALSE(client->currentSession());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedAnswerTest,
    ::testing::Values(OversizedAnswer{"PaddedSession", {200, kSessionAnswer.chopped(1) + QByteArray(1 << 20, ' ') + "}"}},
                      OversizedAnswer{"EndlessBody", {200, "        ", ScriptedHttpServer::Behaviour::EndlessBody}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientFixture, RedirectChainIsBoundByOneLimitForTheWholeRequest)
{
    using namespace std::chrono_literals;
    // Each hop answers quickly; only the chain as a whole outlasts the limit.
    ScriptedHttpServer server;
    // setReply gives the same answer to every request, and its Location is the sign-in path
    // itself, so the chain never ends on its own. Hops finish at about 200, 400 and 600 ms; a
    // limit restarted at each hop would never run out, while one limit of 800 ms for the whole
    // does.
    server.setReply({307, QByteArray(), ScriptedHttpServer::Behaviour::Answer, "/auth/v1/token?grant_type=password", 200ms});
    SupabaseClient::Options options = clientOptions(server.url(QString()));
    options.authRequestLimit = 800ms;
    const auto client = makeClient(options);
    QElapsedTimer elapsed;
    elapsed.start();
    auto signIn = client->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForFuture(signIn));
    const auto error = failureOf<ServiceUnreachableError>(signIn);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), ServiceUnreachableError::Reason::TimedOut);
    // A timer that fires five percent early would end the request at 760 ms, just above this
    // bound.
    EXPECT_GE(elapsed.elapsed(), 750);
    EXPECT_LT(elapsed.elapsed(), 4000) << "Qt's 50-hop cap would take ten seconds";
    EXPECT_GE(server.requestCount(), 2) << "the chain was followed";
}

class CorruptSessionFileTest : public ClientFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptSessionFileTest, CountsAsNoSession)
{
    QDir().mkpath(QFileInfo(sessionPath()).absolutePath());
    QFile file(sessionPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The char pointer overload writes up to the terminating zero, so the "" case leaves a file
    // that exists but is empty.
    file.write(GetParam());
    file.close();

    // No request is made in this test: the session file is read while the client is being built,
    // so the address is never contacted.
    const auto client = makeClient(QUrl(QStringLiteral("http://127.0.0.1:1")));
    EXPECT_FALSE(client->currentSession());
    EXPECT_FALSE(client->currentUser());
}

// The first three are empty, broken JSON, and valid JSON that is not an object. The others are
// whole objects with one thing wrong each: expires_at is text, the refresh token is empty, or the
// user has no id. Without a name function, GoogleTest numbers these tests from 0 to 5.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptSessionFileTest,
                         ::testing::Values("", "{not json", "[]",
                                           R"({"access_token":"a","refresh_token":"r","expires_at":"soon","user":{"id":"u"}})",
                                           R"({"access_token":"a","refresh_token":"","expires_at":1,"user":{"id":"u"}})",
                                           R"({"access_token":"a","refresh_token":"r","expires_at":1,"user":{}})"));

} // namespace
} // namespace tallimor

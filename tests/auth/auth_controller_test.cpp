// The session controller and the account service together, against the real local account
// service on a free loopback port and a real database file.
#include "auth/auth_connectivity_exception.h"
#include "auth/auth_errors.h"
#include "auth/session_fixtures.h"
#include "core/clock.h"
#include "support/scripted_http_server.h"

#include <QFile>
#include <QJsonDocument>

namespace tallimor {
namespace {

using test::AccountServiceProcess;
using test::ScriptedHttpServer;
using test::spinUntil;
using Kind = test::SessionFixture::Kind;

// The tests share one pattern. startRun() begins a run while the restore is still in progress, and
// startRunAndSettle() also waits for it to end. m_states collects the kinds of state the
// controller moves through, so a test clears it just before the step it wants to watch. A new run
// begins with an empty list and a tick of 0.
class AuthControllerTest : public test::SessionFixture {};

// Compared as a whole string, so the order of the keys and the absence of spaces count. A field
// added to the cached account has to be added here too.
const QString kOwnerCache = QStringLiteral(
    R"({"id":"5f0c2b1e-8a4d-4c7b-9e21-6d3a0f9b8c14","email":"owner@tallimor.test","display_name":"Olive Owner",)"
    R"("business_name":"Olive's Rentals","business_address":"1 Main Street","business_phone":"555-0100",)"
    R"("business_email":"shop@tallimor.test","tax_rate_bps":825,"invoice_prefix":"OR-","invoice_terms":""})");

TEST_F(AuthControllerTest, SignInWithSpacesAroundTheEmailMirrorsTheAccountAndCachesItWithoutTokens)
{
    startRunAndSettle();
    ASSERT_EQ(m_states, std::vector<Kind>{Kind::SignedOut});
    onDatabase([](AppDatabase& db) { return SettingsRepository(db).nextInvoiceNumber(); }); // counter now 1002
    const int tickBefore = tick();
    const int countBefore = counter().count();
    m_states.clear();

    const auto& owner = AccountServiceProcess::kOwner;
    // await() hands back the exception a future ended with, or null on success, so ASSERT_FALSE
    // means that it worked. The spaces and the tab around the address have to be removed for this
    // sign-in to be accepted.
    ASSERT_FALSE(await(controller().signIn(QStringLiteral("  ") + owner.email + QStringLiteral("\t "), owner.password)));

    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedIn}) << "no loading step while signing in";
    // Listeners are told exactly once, which matches the single SignedIn step above.
    EXPECT_EQ(counter().count(), countBefore + 1);
    EXPECT_EQ(tick(), tickBefore + 1);
    const AuthUser* user = controller().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, owner.id);
    EXPECT_EQ(user->taxRateBps, 825);

    EXPECT_EQ(cachedJson(), kOwnerCache);
    const auto session = SupabaseClient::instance()->currentSession();
    ASSERT_TRUE(session);
    // The tokens belong to the client's session file; the cached account must contain neither of
    // them.
    EXPECT_FALSE(cachedJson()->contains(session->accessToken));
    EXPECT_FALSE(cachedJson()->contains(session->refreshToken));

    const Row profile = profileRow();
    EXPECT_EQ(profile.value(QStringLiteral("business_name")).toString(), QStringLiteral("Olive's Rentals"));
    EXPECT_EQ(profile.value(QStringLiteral("owner_name")).toString(), QStringLiteral("Olive Owner"));
    EXPECT_EQ(profile.value(QStringLiteral("email")).toString(), QStringLiteral("shop@tallimor.test"));
    EXPECT_EQ(profile.value(QStringLiteral("phone")).toString(), QStringLiteral("555-0100"));
    EXPECT_EQ(profile.value(QStringLiteral("address")).toString(), QStringLiteral("1 Main Street"));
    EXPECT_EQ(profile.value(QStringLiteral("tax_rate_bps")).toLongLong(), 825);
    EXPECT_EQ(profile.value(QStringLiteral("invoice_prefix")).toString(), QStringLiteral("OR-"));
    EXPECT_EQ(profile.value(QStringLiteral("invoice_terms")).toString(), QString());
    EXPECT_EQ(profile.value(QStringLiteral("onboarding_complete")).toInt(), 1);
    // The counter belongs to this machine: the number taken before the sign-in moved it to 1002,
    // and mirroring the account must not set it back.
    EXPECT_EQ(profile.value(QStringLiteral("next_invoice_number")).toLongLong(), 1002);
}

TEST_F(AuthControllerTest, RefusedSignInKeepsTheSessionSignedOutAndSaysWhy)
{
    struct Case {
        QString email;
        QString password;
        QString message;
    };
    // A wrong password and an unknown address give the same message, so the answer does not tell
    // which addresses have an account.
    const Case cases[] = {
        {AccountServiceProcess::kOwner.email, QStringLiteral("wrong password"), QStringLiteral("Wrong email or password.")},
        {QStringLiteral("nobody@tallimor.test"), QStringLiteral("x"), QStringLiteral("Wrong email or password.")},
        {AccountServiceProcess::kOwner.email, AccountServiceProcess::kOwner.password + QStringLiteral(" "),
         QStringLiteral("Wrong email or password.")}, // the password is never trimmed
        {AccountServiceProcess::kUnconfirmed.email, AccountServiceProcess::kUnconfirmed.password,
         QStringLiteral("Please confirm your email first — check your inbox.")},
    };
    startRunAndSettle();
    for (const Case& c : cases) {
        m_states.clear();
        const std::exception_ptr failure = await(controller().signIn(c.email, c.password));
        ASSERT_TRUE(failure);
        // The exception is thrown again to check its type as well as its text; another type ends
        // in the second handler as a failure.
        try {
            std::rethrow_exception(failure);
        } catch (const AuthApiError& refused) {
            EXPECT_EQ(refused.message(), c.message);
        } catch (...) {
            ADD_FAILURE() << "not an authentication error";
        }
        EXPECT_TRUE(m_states.empty()) << "the state never moved";
        EXPECT_EQ(kindOf(controller().state()), Kind::SignedOut);
    }
    EXPECT_FALSE(cachedJson());
    // A refused sign-in mirrors nothing, so the tick stays where the run began.
    EXPECT_EQ(tick(), 0);
}

TEST_F(AuthControllerTest, SignInAnswersTheServiceNeverGivesAreReportedPlainly)
{
    struct Case {
        const char* name;
        ScriptedHttpServer::Reply reply;
        // True when the failure has to be an AuthApiError, false when it has to be some other
        // AccountServiceError.
        bool authenticationError;
        QString message;
    };
    // The first reply is a success by its status, yet without a user it has to count as a failed
    // sign-in. The second is trouble at the server, so its own text has to reach the user
    // unchanged.
    const Case cases[] = {
        {"tokens but no user", {200, R"({"access_token":"a","refresh_token":"r","expires_in":3600})"}, true,
         QStringLiteral("Sign in failed. Try again.")},
        {"server failure keeps its own message", {503, R"({"msg":"Service is down for maintenance"})"}, false,
         QStringLiteral("Service is down for maintenance")},
    };
    ScriptedHttpServer server;
    // The scripted server takes the place of the local service. No reply is needed yet, because a
    // start without a session sends no request.
    startRunAndSettle(server.url(QString()));
    for (const Case& c : cases) {
        server.setReply(c.reply);
        const std::exception_ptr failure = await(controller().signIn(QStringLiteral("a@b.test"), QStringLiteral("pw")));
        ASSERT_TRUE(failure) << c.name;
        // An exception outside the AccountServiceError family is not caught here and fails the
        // test through GoogleTest.
        try {
            std::rethrow_exception(failure);
        } catch (const AccountServiceError& error) {
            // The handler takes the common base class, so the cast is what tells the two kinds of
            // failure apart.
            EXPECT_EQ(dynamic_cast<const AuthApiError*>(&error) != nullptr, c.authenticationError) << c.name;
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
        EXPECT_EQ(kindOf(controller().state()), Kind::SignedOut) << c.name;
    }
}

TEST_F(AuthControllerTest, ASecondStartRestoresTheSessionAndMirrorsTheProfile)
{
    startRunAndSettle();
    signIn(AccountServiceProcess::kOwner);
    // Meanwhile: invoice numbers taken and stale business details.
    onDatabase([](AppDatabase& db) {
        return db.execute(QStringLiteral("UPDATE business_profile SET next_invoice_number = 1234, business_name = 'Old', "
                                         "onboarding_complete = 0 WHERE id = 1"));
    });
    // A cache that differs from the real account, so the comparison at the end shows that it was
    // written anew.
    writeCache(QStringLiteral("{}"));

    startRun(); // a new client, reading the session file the first run left
    // Checked before the event loop runs again, while the restore cannot have finished yet.
    EXPECT_EQ(kindOf(controller().state()), Kind::Loading);
    ASSERT_TRUE(spinUntil([this] { return !controller().state().isLoading(); }));

    // Loading is the state the run begins in, not a change, so the list holds the one step that
    // followed it.
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedIn});
    EXPECT_EQ(counter().count(), 1);
    EXPECT_EQ(tick(), 1);
    const Row profile = profileRow();
    EXPECT_EQ(profile.value(QStringLiteral("business_name")).toString(), QStringLiteral("Olive's Rentals"));
    EXPECT_EQ(profile.value(QStringLiteral("onboarding_complete")).toInt(), 1);
    // The three columns changed above part ways here: name and onboarding flag are replaced by the
    // mirror, while the local invoice counter keeps 1234.
    EXPECT_EQ(profile.value(QStringLiteral("next_invoice_number")).toLongLong(), 1234);
    EXPECT_EQ(cachedJson(), kOwnerCache);
}

TEST_F(AuthControllerTest, AStartWithoutASessionSendsNothingAndDropsTheCache)
{
    // Serves purely as a request counter; no reply is set because none should be asked for.
    ScriptedHttpServer server;
    // A cached account with no session file beside it, which the start has to treat as left over.
    writeCache(kOwnerCache);

    startRunAndSettle(server.url(QString()));

    EXPECT_EQ(kindOf(controller().state()), Kind::SignedOut);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(cachedJson());
    EXPECT_EQ(tick(), 0) << "nothing to mirror";
}

TEST_F(AuthControllerTest, AnOfflineStartIsAnErrorUntilARetryFindsTheServiceAgain)
{
    startRunAndSettle();
    signIn(AccountServiceProcess::kOwner);
    // The session file remains on disk, so the next run finds a session to restore but nobody to
    // ask about it.
    m_service.stop();

    startRunAndSettle();
    ASSERT_EQ(kindOf(controller().state()), Kind::Error);
    EXPECT_EQ(controller().state().error(), QString::fromUtf8(AuthConnectivityException().what()));
    EXPECT_EQ(cachedJson(), kOwnerCache) << "an offline restore leaves the cache alone";
    EXPECT_EQ(tick(), 0);

    // Still offline: loading, then the error again.
    m_states.clear();
    // The outcome of the future is not checked here; the two states are what matters.
    await(controller().retry());
    EXPECT_EQ(m_states, (std::vector<Kind>{Kind::Loading, Kind::Error}));

    ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
    m_states.clear();
    const int countBefore = counter().count();
    // The same controller and client recover once the service is back, without a new run or
    // another sign-in.
    ASSERT_FALSE(await(controller().retry()));
    EXPECT_EQ(m_states, (std::vector<Kind>{Kind::Loading, Kind::SignedIn}));
    EXPECT_EQ(counter().count(), countBefore + 2) << "one for loading, one for the account";
    EXPECT_EQ(tick(), 1);
}

TEST_F(AuthControllerTest, SigningOutWhileOfflineEndsTheSessionHere)
{
    startRunAndSettle();
    signIn(AccountServiceProcess::kOwner);
    m_service.stop();

    // Signing out succeeds although the service cannot be told about it.
    ASSERT_FALSE(await(controller().signOut()));

    EXPECT_EQ(kindOf(controller().state()), Kind::SignedOut);
    EXPECT_FALSE(cachedJson());
    EXPECT_FALSE(SupabaseClient::instance()->currentSession());
    // A file left behind would let the next start restore the session that was just ended.
    EXPECT_FALSE(QFile::exists(sessionPath())) << "the next start is signed out too";
}

// The account screen refreshes as it opens; signing out before the account has been read
// must not let that read sign the owner back in or cache the account again.
TEST_F(AuthControllerTest, ASignOutDuringARefreshHasTheLastWord)
{
    startRunAndSettle();
    signIn(AccountServiceProcess::kOwner);
    ASSERT_TRUE(m_service.setSimulation(2000, false)); // the profile read answers late
    // The future is kept instead of awaited, so the sign-out below runs while the profile read is
    // still on its way.
    auto refreshing = controller().refresh();
    m_states.clear();

    ASSERT_FALSE(await(controller().signOut()));
    // If the refresh had already finished, the rest would pass without having tested the overlap.
    ASSERT_FALSE(refreshing.isFinished()) << "the machine was too slow to sign out during the refresh";
    // Lets the late answer arrive. The refresh ends without an exception even though its result is
    // no longer wanted.
    ASSERT_FALSE(await(refreshing));
    // Anything the late answer set off has run by now.
    ASSERT_FALSE(await(m_database->run([](AppDatabase&) {})));

    // A SignedIn entry after the SignedOut would mean that the late read had brought the owner
    // back.
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedOut});
    EXPECT_FALSE(cachedJson()) << "the late answer cached the account again";
    EXPECT_FALSE(SupabaseClient::instance()->currentSession());
    EXPECT_FALSE(QFile::exists(sessionPath()));
}

TEST_F(AuthControllerTest, RefreshUpdatesTheProfileWithoutALoadingStep)
{
    startRunAndSettle();
    signIn(AccountServiceProcess::kOwner);
    // Changed in the service's database alone, so the new values can reach the controller and the
    // local profile through the refresh and by no other way.
    onServiceDatabase(m_service, QStringLiteral("UPDATE accounts SET business_name = 'Olive & Sons', tax_rate_bps = 700 WHERE id = ?"),
                      {AccountServiceProcess::kOwner.id});
    m_states.clear();
    const int tickBefore = tick();

    ASSERT_FALSE(await(controller().refresh()));

    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedIn});
    EXPECT_EQ(tick(), tickBefore + 1);
    EXPECT_EQ(controller().user()->businessName, QStringLiteral("Olive & Sons"));
    EXPECT_EQ(profileRow().value(QStringLiteral("business_name")).toString(), QStringLiteral("Olive & Sons"));
    EXPECT_EQ(profileRow().value(QStringLiteral("tax_rate_bps")).toLongLong(), 700);

    // Out of reach: the offline state.
    m_service.stop();
    m_states.clear();
    // Unlike a sign-in, a refresh that finds no service does not fail its future; the Error state
    // carries the news.
    ASSERT_FALSE(await(controller().refresh()));
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::Error});
    // Nothing was mirrored, so the tick stays at the value the successful refresh gave it.
    EXPECT_EQ(tick(), tickBefore + 1);

    // Nobody signed in: nothing happens.
    m_states.clear();
    ASSERT_FALSE(await(controller().refresh()));
    // The state is still Error from the step before, and a refresh from there changes nothing. The
    // way back from Error is retry().
    EXPECT_TRUE(m_states.empty());
}

TEST_F(AuthControllerTest, CredentialsAcceptedButProfileOutOfReachIsTheOfflineState)
{
    using namespace std::chrono_literals;
    m_tableReadLimit = 2000ms; // the read below never answers, so this limit is what ends it
    startRunAndSettle();
    // The sign-in is answered; the profile read never is.
    ASSERT_TRUE(m_service.setSimulation(0, true, QStringLiteral("/rest/v1/")));

    // Only paths under /rest/v1/ hang, so the password is accepted and the session exists before
    // the profile read runs into its limit.
    const std::exception_ptr failure = await(controller().signIn(AccountServiceProcess::kOwner.email,
                                                                 AccountServiceProcess::kOwner.password));

    ASSERT_TRUE(failure);
    // The caller gets the exception and the controller also moves to Error, whereas a refused
    // password leaves the state alone.
    EXPECT_THROW(std::rethrow_exception(failure), AuthConnectivityException);
    EXPECT_EQ(kindOf(controller().state()), Kind::Error);
    EXPECT_FALSE(cachedJson());

    // "Try again" once the service answers again: the new session is restored.
    ASSERT_TRUE(m_service.setSimulation(0, false));
    // No password is needed this time, because the accepted sign-in had already left a session for
    // the client to use.
    ASSERT_FALSE(await(controller().retry()));
    ASSERT_TRUE(controller().user());
    EXPECT_EQ(controller().user()->id, AccountServiceProcess::kOwner.id);
}

TEST_F(AuthControllerTest, AnAccountWithoutAProfileRowGetsTheDefaults)
{
    startRunAndSettle();
    signIn(AccountServiceProcess::kNoProfile);

    // The service has no profile row for this account, so the values below are filled in on this
    // side. The local profile has to receive the same ones.
    const AuthUser* user = controller().user();
    EXPECT_EQ(user->displayName, QStringLiteral("bare"));
    EXPECT_EQ(user->businessEmail, AccountServiceProcess::kNoProfile.email);
    EXPECT_EQ(user->invoicePrefix, QStringLiteral("INV-"));
    EXPECT_EQ(user->taxRateBps, 0);
    const Row profile = profileRow();
    EXPECT_EQ(profile.value(QStringLiteral("owner_name")).toString(), QStringLiteral("bare"));
    EXPECT_EQ(profile.value(QStringLiteral("invoice_prefix")).toString(), QStringLiteral("INV-"));
    EXPECT_EQ(profile.value(QStringLiteral("onboarding_complete")).toInt(), 1);
}

// A session the service no longer accepts (its refresh token was spent by someone else) is
// signed out, not offline: at start and on a refresh.
class EndedSessionTest : public AuthControllerTest {
protected:
    // A failed ASSERT in the base SetUp() returns from that function only, so the failure is
    // looked up here before a run is started on a half-built fixture.
    void SetUp() override
    {
        AuthControllerTest::SetUp();
        if (HasFatalFailure())
            return;
        startRunAndSettle();
        signIn(AccountServiceProcess::kOwner);
    }

    // A clock past the access token's expiry, so the next profile read refreshes first. (A
    // token the service itself lets expire within a second or two could expire between
    // the refresh and the read on a busy machine; the client's clock is ours to move.)
    std::unique_ptr<ScopedFixedClock> pastTheAccessToken()
    {
        const auto session = session_file::load(sessionPath());
        EXPECT_TRUE(session);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. The current time stands in, so a missing session is reported instead of
        // dereferenced.
        const qint64 expiresAt = session ? session->expiresAt : QDateTime::currentSecsSinceEpoch();
        // One minute past the expiry. The clock stays fixed for as long as the returned object
        // lives, so the caller has to hold on to it.
        return std::make_unique<ScopedFixedClock>(QDateTime::fromSecsSinceEpoch(expiresAt + 60));
    }

    // A client on another computer holding a copy of this run's session.
    std::unique_ptr<SupabaseClient> elsewhere()
    {
        SupabaseClient::Options options = clientOptions(m_service.baseUrl());
        options.sessionFilePath = m_dir.filePath(QStringLiteral("elsewhere/account-session.json"));
        const auto session = session_file::load(sessionPath());
        EXPECT_TRUE(session && session_file::save(options.sessionFilePath, *session));
        return makeClient(options);
    }

    // Another copy of the session spends the refresh token.
    void spendRefreshToken()
    {
        const auto other = elsewhere();
        auto refreshed = other->refreshSession();
        ASSERT_TRUE(spinUntil([&] { return refreshed.isFinished(); }));
        ASSERT_EQ(refreshed.resultCount(), 1);
    }

    // Another copy of the session signs out, so the service ends the session while this
    // run's access token is still fresh.
    void endSessionElsewhere()
    {
        const auto other = elsewhere();
        auto ended = other->signOut();
        ASSERT_TRUE(spinUntil([&] { return ended.isFinished(); }));
    }

    const QString m_reason = QStringLiteral("Your session has ended. Please sign in again.");
};

// The session ended at the service (signed out from another computer) while this run's
// access token is still fresh: the profile read is refused, not unanswered, so it is signed
// out with the reason, at a refresh and at the next start, never offline.
TEST_F(EndedSessionTest, EndedElsewhereOnRefreshItIsSignedOutWithTheReason)
{
    endSessionElsewhere();
    m_states.clear();
    ASSERT_FALSE(await(controller().refresh()));
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedOut});
    EXPECT_EQ(controller().signedOutReason(), m_reason);
    EXPECT_FALSE(cachedJson());
    EXPECT_FALSE(QFile::exists(sessionPath()));
    signIn(AccountServiceProcess::kOwner);
    EXPECT_TRUE(controller().signedOutReason().isEmpty());
}

TEST_F(EndedSessionTest, EndedElsewhereAtStartItIsSignedOutWithTheReason)
{
    endSessionElsewhere();
    startRunAndSettle();
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedOut});
    EXPECT_EQ(controller().signedOutReason(), m_reason);
    EXPECT_FALSE(cachedJson());
}

TEST_F(EndedSessionTest, AtStartItIsSignedOut)
{
    spendRefreshToken();
    // Moved after the token has been spent, so that the other copy refreshes under the real time.
    // The variable looks unused, but dropping it would set the clock back before the restore.
    const auto later = pastTheAccessToken();
    // The access token looks expired, so the client tries to refresh first. The spent token is
    // refused, and that refusal, unlike an unreachable service, means signed out.
    startRunAndSettle();
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedOut});
    EXPECT_FALSE(cachedJson());
}

TEST_F(EndedSessionTest, OnRefreshItIsSignedOut)
{
    spendRefreshToken();
    const auto later = pastTheAccessToken();
    m_states.clear();
    // The refusal is not passed on as an exception; the controller turns it into the SignedOut
    // state and drops the cached account.
    ASSERT_FALSE(await(controller().refresh()));
    EXPECT_EQ(m_states, std::vector<Kind>{Kind::SignedOut});
    EXPECT_FALSE(cachedJson());
}

// How a start with an expired access token ends when the refresh gets an answer no real
// service gives in that shape: a refusal is a refusal, whatever its body; only "too slow"
// and "too many" leave the session for another try.
struct RefreshAnswer {
    const char* name;
    int status;
    QByteArray body;
    Kind expected;
};

class RefreshAnswerTest : public AuthControllerTest, public ::testing::WithParamInterface<RefreshAnswer> {};

TEST_P(RefreshAnswerTest, DecidesBetweenSignedOutAndOffline)
{
    const RefreshAnswer& c = GetParam();
    ScriptedHttpServer server;
    server.setReply({c.status, c.body});
    ASSERT_NO_FATAL_FAILURE(leaveSession(Clock::now().toSecsSinceEpoch() - 60)); // the first read refreshes
    startRunAndSettle(server.url(QString()));
    EXPECT_EQ(m_states, std::vector<Kind>{c.expected});
    EXPECT_EQ(QFile::exists(sessionPath()), c.expected == Kind::Error);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(server.requests().first().startsWith("POST /auth/v1/token?grant_type=refresh_token "));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshAnswerTest,
    ::testing::Values(RefreshAnswer{"UnauthorizedPage", 401, "<html>Unauthorized</html>", Kind::SignedOut},
                      RefreshAnswer{"ForbiddenWithoutBody", 403, QByteArray(), Kind::SignedOut},
                      RefreshAnswer{"RefusedAsAList", 400, R"(["invalid_grant"])", Kind::SignedOut},
                      RefreshAnswer{"RefusedInTheUsualShape", 400, R"({"error":"invalid_grant"})", Kind::SignedOut},
                      RefreshAnswer{"TooManyRequests", 429, R"({"message":"slow down"})", Kind::Error},
                      RefreshAnswer{"ServerError", 502, "<html>Bad gateway</html>", Kind::Error}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tallimor

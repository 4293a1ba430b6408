/*
 * Keeps the session as one asynchronous value: loading, failed, signed in with a user, or signed
 * out. Sign-in, refresh and restore ask the service and pass the user they get to adopt(), which
 * writes the account into the local settings through mirror() and only then publishes it. Each of
 * them notes m_signOuts at its start; a different number later means a sign-out came in between,
 * and the user is not published. Failures reach the caller through the futures of signIn() and
 * signOut(), while those of refresh(), retry() and restoreSession() finish normally in every case.
 */
#include "auth/auth_controller.h"

#include "auth/auth_connectivity_exception.h"
#include "auth/auth_service.h"
#include "auth/session_ended_error.h"
#include "data/app_database.h"
#include "data/repositories/settings_repository.h"
#include "providers/finished_future.h"

namespace tallimor {
namespace {

using Session = std::optional<AuthUser>;

// For a call with nothing to wait for: its future is finished from the start.
QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

} // namespace

AuthController::AuthController(std::shared_ptr<AuthService> service, std::shared_ptr<AppDatabase> database,
                               std::function<void()> raiseRefreshTick, QObject* parent)
    : AsyncNotifier(parent),
      m_service(std::move(service)),
      m_database(std::move(database)),
      m_raiseRefreshTick(std::move(raiseRefreshTick))
{
    // From the event loop: a restore that finishes at once must not announce its outcome
    // before whoever asked for the controller has it.
    QMetaObject::invokeMethod(this, [this] { restoreSession(); }, Qt::QueuedConnection);
}

AuthController::~AuthController() = default;

// Null while loading, after an error and when signed out. The pointer reaches into the current
// state, so it should not be kept across a state change.
const AuthUser* AuthController::user() const
{
    if (state().hasError() || state().isLoading() || !state().data() || !state().data()->has_value())
        return nullptr;
    return &**state().data();
}

// A refused sign-in leaves the state alone and only fails the future, so the caller can show why.
// An unreachable profile does both: the state turns to an error and the future fails.
QFuture<void> AuthController::signIn(const QString& email, const QString& password)
{
    auto promise = startedPromise<void>();
    whenFinished(m_service->signIn(email, password), this, [this, promise, signOuts = m_signOuts](QFuture<AuthUser> answer) {
        try {
            const AuthUser user = takeValue(answer);
            forwardOutcome(adopt(user, signOuts), this, promise);
        } catch (const AuthConnectivityException&) {
            // Accepted, but the profile is out of reach: offline, like a failed refresh.
            setState(AsyncValue<Session>::withError(std::current_exception()));
            failPromise(*promise, std::current_exception());
        } catch (...) {
            failPromise(*promise, std::current_exception());
        }
    });
    return promise->future();
}

QFuture<void> AuthController::signOut()
{
    // Raised before the service is asked, so an answer already under way is outdated from this
    // moment. It stays raised even when the sign-out fails, and the state then keeps its user.
    ++m_signOuts;
    auto promise = startedPromise<void>();
    whenFinished(m_service->signOut(), this, [this, promise](QFuture<void> ended) {
        try {
            takeValue(ended);
        } catch (...) {
            failPromise(*promise, std::current_exception());
            return;
        }
        // A sign-out the user asked for needs no explanation. Cleared before setState(), so
        // whoever reacts to the new state does not read an old reason.
        m_signedOutReason.clear();
        setState(AsyncValue<Session>::withData(std::nullopt));
        promise->finish();
    });
    return promise->future();
}

// For a session the service has ended: unlike signOut(), it leaves a reason behind and asks the
// service nothing.
void AuthController::endSession(const SessionEndedError& ended)
{
    m_signedOutReason = ended.message();
    setState(AsyncValue<Session>::withData(std::nullopt));
}

// Loading replaces the earlier error first, so user() answers null until the restore has its
// outcome.
QFuture<void> AuthController::retry()
{
    setState(AsyncValue<Session>::loading());
    return restoreSession();
}

QFuture<void> AuthController::refresh()
{
    // Only a signed-in account is refreshed. After an error there is none to refresh, and retry()
    // is the way back.
    const Session* current = state().hasError() ? nullptr : state().data();
    if (!current || !current->has_value())
        return done();
    auto promise = startedPromise<void>();
    whenFinished(m_service->refresh(), this, [this, promise, signOuts = m_signOuts](QFuture<Session> answer) {
        // Signed out while the account was being read: that sign-out has the last word.
        if (m_signOuts != signOuts) {
            promise->finish();
            return;
        }
        try {
            const Session user = takeValue(answer);
            // No user in the answer is not taken as a sign-out; the state stays as it is.
            if (!user) {
                promise->finish();
                return;
            }
            // A failed mirror changes nothing here: the account stays as it was.
            whenFinished(adopt(*user, signOuts), this, [promise](QFuture<void>) { promise->finish(); });
        } catch (const AuthConnectivityException&) {
            setState(AsyncValue<Session>::withError(std::current_exception()));
            promise->finish();
        } catch (const SessionEndedError& ended) {
            endSession(ended);
            promise->finish();
        } catch (...) {
            // Other failures are dropped on purpose of the caller's flow: the account stays signed
            // in, and a later refresh asks again.
            promise->finish();
        }
    });
    return promise->future();
}

QFuture<void> AuthController::restoreSession()
{
    auto promise = startedPromise<void>();
    // Finishes the promise rather than failing it: the error is told through the state. Both
    // callbacks below hold their own copy, since they run after this method has returned.
    const auto fail = [this, promise](std::exception_ptr error) {
        setState(AsyncValue<Session>::withError(error));
        promise->finish();
    };
    whenFinished(m_service->restore(), this, [this, promise, fail, signOuts = m_signOuts](QFuture<Session> answer) {
        Session user;
        try {
            user = takeValue(answer);
        } catch (const SessionEndedError& ended) {
            // Refused, not out of reach: another try would be refused again.
            endSession(ended);
            promise->finish();
            return;
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        if (!user) {
            setState(AsyncValue<Session>::withData(std::nullopt));
            promise->finish();
            return;
        }
        whenFinished(adopt(*user, signOuts), this, [promise, fail](QFuture<void> adopted) {
            try {
                takeValue(adopted);
                promise->finish();
            } catch (...) {
                // Unlike in refresh(), a failed write becomes the state's error, since there is no
                // earlier account here to fall back on.
                fail(std::current_exception());
            }
        });
    });
    return promise->future();
}

// signOutsAtStart is the count from when the caller asked the service. If it was 2 and a sign-out
// has since made it 3, the user is not published, though the settings are already written and the
// future still finishes normally.
QFuture<void> AuthController::adopt(const AuthUser& user, quint64 signOutsAtStart)
{
    auto promise = startedPromise<void>();
    whenFinished(mirror(user), this, [this, promise, user, signOutsAtStart](QFuture<void> mirrored) {
        try {
            takeValue(mirrored);
        } catch (...) {
            // Nothing is published when the write failed, so the caller decides what that means
            // for the session.
            failPromise(*promise, std::current_exception());
            return;
        }
        if (m_signOuts == signOutsAtStart) {
            m_signedOutReason.clear();
            setState(AsyncValue<Session>::withData(user));
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<void> AuthController::mirror(const AuthUser& user)
{
    // The user is captured by value, as the caller's reference may be gone when the job runs.
    // Reading and saving the profile happen in the same job.
    auto written = m_database->run([user](AppDatabase& db) {
        const SettingsRepository repo(db);
        BusinessProfile::Changes account;
        account.businessName = user.businessName;
        account.ownerName = user.displayName;
        account.email = user.businessEmail;
        account.phone = user.businessPhone;
        account.address = user.businessAddress;
        account.taxRateBps = user.taxRateBps;
        account.invoicePrefix = user.invoicePrefix;
        account.invoiceTerms = user.invoiceTerms;
        account.onboardingComplete = true;
        // save() leaves next_invoice_number alone, so numbers taken meanwhile stay taken.
        repo.save(repo.get().copyWith(account));
    });
    auto promise = startedPromise<void>();
    whenFinished(written, this, [this, promise](QFuture<void> saved) {
        try {
            takeValue(saved);
        } catch (...) {
            failPromise(*promise, std::current_exception());
            return;
        }
        // Only after a successful write, and before the promise finishes: the tick is raised
        // before adopt() publishes the user. An empty function is allowed, and calling one would
        // throw.
        if (m_raiseRefreshTick)
            m_raiseRefreshTick();
        promise->finish();
    });
    return promise->future();
}

} // namespace tallimor

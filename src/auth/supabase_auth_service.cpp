/*
 * Turns the client's sessions and profile rows into accounts and keeps a one-row copy in the local
 * database. signIn, restore and refresh each get a user from the client and hand it to load, which
 * reads the profile row, builds the account, writes the cache and only then answers. signOut
 * raises a counter before it queues the cache deletion; load compares that counter with its
 * starting value after its waits, so a late answer cannot revive an account. Failures travel
 * inside the futures, and load reduces a failed profile read to an ended session or a connectivity
 * failure.
 */
#include "auth/supabase_auth_service.h"

#include "auth/auth_connectivity_exception.h"
#include "auth/auth_errors.h"
#include "auth/session_ended_error.h"
#include "auth/supabase_client.h"
#include "data/app_database.h"
#include "providers/finished_future.h"
#include "providers/when_finished.h"

#include <stdexcept>

namespace tallimor {
namespace {

// This code touches only the row with id 1: load replaces it and deleteCache removes it, so both
// must keep using the same id.
const QString kCacheTable = QStringLiteral("auth_session");

// Handed back through the future instead of being thrown, so a caller meets a vanished client the
// same way as any other failure.
std::exception_ptr clientGone()
{
    return std::make_exception_ptr(std::logic_error("The account service client is not available."));
}

// What a failed password sign-in raises: the service's refusal in friendly words, a
// success answer without a user as a failed sign-in; anything else unchanged.
std::exception_ptr signInFailure(std::exception_ptr error)
{
    try {
        // Rethrowing is how the type inside an exception pointer is examined. A handler that does
        // not return falls through to the last line, which hands back the original pointer
        // untouched.
        std::rethrow_exception(error);
    } catch (const AuthApiError& refused) {
        return std::make_exception_ptr(AuthApiError(friendly(refused.message()), refused.status(), refused.errorCode()));
    } catch (const ServiceResponseError& unusable) {
        // A 200 answer without a user id arrives as MalformedBody with status 200 and becomes a
        // failed sign-in. An unreadable 404 has the same reason but the wrong status, so it keeps
        // its own error.
        const bool answeredWithoutUser = unusable.reason() == ServiceResponseError::Reason::MalformedBody
                                         && unusable.status() >= 200 && unusable.status() < 300;
        if (answeredWithoutUser)
            return std::make_exception_ptr(AuthApiError(QStringLiteral("Sign in failed. Try again."), unusable.status(), QString()));
    } catch (...) {
    }
    return error;
}

} // namespace

QString friendly(const QString& message)
{
    // The lowered copy serves only the comparison: "Invalid login credentials" matches the first
    // case, while a text that matches neither is returned with its capitals intact.
    const QString lower = message.toLower();
    if (lower.contains(QStringLiteral("invalid login")))
        return QStringLiteral("Wrong email or password.");
    if (lower.contains(QStringLiteral("email not confirmed")))
        return QStringLiteral("Please confirm your email first — check your inbox.");
    return message;
}

SupabaseAuthService::SupabaseAuthService(SupabaseClient& client, std::shared_ptr<AppDatabase> database, QObject* parent)
    : QObject(parent), m_client(&client), m_database(std::move(database))
{
}

QFuture<AuthUser> SupabaseAuthService::signIn(const QString& email, const QString& password)
{
    if (!m_client)
        return QtFuture::makeExceptionalFuture<AuthUser>(clientGone());
    auto promise = startedPromise<AuthUser>();
    whenFinished(m_client->signInWithPassword(email.trimmed(), password), this,
                 [this, promise](QFuture<SupabaseSession> done) {
                     SupabaseUser user;
                     try {
                         user = takeValue(done).user;
                     } catch (...) {
                         failPromise(*promise, signInFailure(std::current_exception()));
                         return;
                     }
                     // The client already holds the new session here, so the row read carries its
                     // token. Failures of load bypass signInFailure, which keeps an unread profile
                     // distinct from a refused password.
                     forwardOutcome(load(user), this, promise);
                 });
    return promise->future();
}

QFuture<std::optional<AuthUser>> SupabaseAuthService::restore()
{
    if (!m_client)
        return QtFuture::makeExceptionalFuture<std::optional<AuthUser>>(clientGone());
    const std::optional<SupabaseSession> session = m_client->currentSession();
    // An account cached by an earlier run may still be there without a session, so this path
    // deletes the row before it answers none.
    if (!session)
        return signedOut();
    auto promise = startedPromise<std::optional<AuthUser>>();
    whenFinished(load(session->user), this, [this, promise](QFuture<AuthUser> loaded) {
        try {
            promise->addResult(takeValue(loaded));
            promise->finish();
        } catch (const SessionEndedError&) {
            // The remembered session was refused: signed out, and the owner is told why.
            const std::exception_ptr ended = std::current_exception();
            // The callback ignores how the deletion went: the caller must learn that the session
            // ended even if the row could not be removed.
            whenFinished(deleteCache(), this, [promise, ended](QFuture<void>) { failPromise(*promise, ended); });
        } catch (...) {
            failPromise(*promise, std::current_exception());
        }
    });
    return promise->future();
}

QFuture<std::optional<AuthUser>> SupabaseAuthService::refresh()
{
    if (!m_client)
        return QtFuture::makeExceptionalFuture<std::optional<AuthUser>>(clientGone());
    const std::optional<SupabaseUser> user = m_client->currentUser();
    // With no user there is nothing to read, and the cache is left alone, unlike in restore, which
    // clears it.
    if (!user)
        return QtFuture::makeReadyFuture(std::optional<AuthUser>());
    auto promise = startedPromise<std::optional<AuthUser>>();
    whenFinished(load(*user), this, [this, promise](QFuture<AuthUser> loaded) {
        try {
            promise->addResult(takeValue(loaded));
            promise->finish();
        } catch (const SessionEndedError&) {
            const std::exception_ptr ended = std::current_exception();
            // The answer waits for the deletion to be over, as in restore. Other failures take the
            // branch below and keep the cached row.
            whenFinished(deleteCache(), this, [promise, ended](QFuture<void>) { failPromise(*promise, ended); });
        } catch (...) {
            failPromise(*promise, std::current_exception());
        }
    });
    return promise->future();
}

QFuture<void> SupabaseAuthService::signOut()
{
    // Raised before the deletion is queued, so a load already under way sees a different count at
    // its next check and gives up.
    ++m_signOuts;
    auto promise = startedPromise<void>();
    whenFinished(deleteCache(), this, [this, promise](QFuture<void> deleted) {
        try {
            // If the row cannot be deleted, the client is not asked to sign out and keeps its
            // session; the caller gets the database error.
            takeValue(deleted);
        } catch (...) {
            failPromise(*promise, std::current_exception());
            return;
        }
        // The client forgets the session at once and never fails; its talk with the
        // service goes on without us.
        if (m_client)
            m_client->signOut();
        promise->finish();
    });
    return promise->future();
}

// Makes at most two row reads. For example, a first read refused with 401 leads to a token refresh
// and a second call with afterRefresh set; if that read succeeds, its account is cached and
// returned, and if it gets 401 again, the session is over.
QFuture<AuthUser> SupabaseAuthService::load(const SupabaseUser& user, bool afterRefresh)
{
    if (!m_client)
        return QtFuture::makeExceptionalFuture<AuthUser>(clientGone());
    auto promise = startedPromise<AuthUser>();
    // Taken before the request leaves, so that a sign-out during any later wait shows up as a
    // difference.
    const quint64 signOuts = m_signOuts;
    whenFinished(m_client->fetchAccountRow(user.id), this,
                 [this, promise, user, signOuts, afterRefresh](QFuture<std::optional<QJsonObject>> done) {
        // The row of a session signed out meanwhile: caching it would bring the account back
        // after the cache was cleared. The sign-out queued its deletion before any write
        // made after this check, so the cache ends empty either way.
        if (m_signOuts != signOuts) {
            failPromise(*promise, std::make_exception_ptr(SessionEndedError()));
            return;
        }
        std::optional<QJsonObject> row;
        try {
            row = takeValue(done);
        } catch (const ServiceResponseError& refused) {
            // The access token refused before it expired here: the session was ended
            // elsewhere (or the clocks differ). A new token settles which; refused again,
            // the session is over. Never the offline state: trying again changes nothing.
            const bool tokenRefused = refused.reason() == ServiceResponseError::Reason::RequestRefused && refused.status() == 401;
            // Only a 401 leads to a new token. A 403, a server error or too many rows goes on to
            // the connectivity failure below.
            if (tokenRefused && m_client && m_client->currentSession()) {
                if (afterRefresh) {
                    // This ends the client's session without raising m_signOuts or touching the
                    // cache; restore and refresh delete the row when the error reaches them.
                    m_client->signOut();
                    failPromise(*promise, std::make_exception_ptr(SessionEndedError()));
                    return;
                }
                whenFinished(m_client->refreshSession(), this, [this, promise, user, signOuts](QFuture<SupabaseSession> refreshed) {
                    if (m_signOuts != signOuts) {
                        failPromise(*promise, std::make_exception_ptr(SessionEndedError()));
                        return;
                    }
                    try {
                        // Only success matters here. The client has already adopted the new
                        // session, and the next read takes its token from there.
                        takeValue(refreshed);
                    } catch (const AuthApiError&) {
                        failPromise(*promise, std::make_exception_ptr(SessionEndedError()));
                        return;
                    } catch (...) {
                        failPromise(*promise, std::make_exception_ptr(AuthConnectivityException()));
                        return;
                    }
                    // Passing true stops the recursion after one step; without it, a service that
                    // kept answering 401 would be asked for new tokens without end.
                    forwardOutcome(load(user, true), this, promise);
                });
                return;
            }
            failPromise(*promise, std::make_exception_ptr(AuthConnectivityException()));
            return;
        } catch (const AuthApiError&) {
            // This error comes from the token step before the read. A refused refresh token makes
            // the client forget its session, so the session is over; a 429 with a JSON body leaves
            // the session in place and counts as a connectivity failure.
            const bool sessionGone = !m_client || !m_client->currentSession();
            failPromise(*promise, sessionGone ? std::make_exception_ptr(SessionEndedError())
                                              : std::make_exception_ptr(AuthConnectivityException()));
            return;
        } catch (...) {
            failPromise(*promise, std::make_exception_ptr(AuthConnectivityException()));
            return;
        }
        // A missing row is no failure: the account is then built from the user's id, e-mail and
        // the fallbacks.
        const AuthUser account = AuthUser::fromAccount(user.id, user.email, row);
        const QString json = QString::fromUtf8(account.toJson());
        // The closure runs on the database thread, so it captures the finished JSON by value and
        // nothing of this object.
        auto written = m_database->run([json](AppDatabase& db) {
            db.insert(kCacheTable, {{QStringLiteral("id"), 1}, {QStringLiteral("user_json"), json}}, ConflictRule::Replace);
        });
        whenFinished(written, this, [this, promise, account, signOuts](QFuture<void> stored) {
            try {
                takeValue(stored);
            } catch (...) {
                // A failed cache write fails the whole load with the database's own error, not as
                // a connectivity failure.
                failPromise(*promise, std::current_exception());
                return;
            }
            // A sign-out may have begun during the write. Its deletion was queued behind that
            // write, so only the answer still has to be stopped.
            if (m_signOuts != signOuts) {
                failPromise(*promise, std::make_exception_ptr(SessionEndedError()));
                return;
            }
            promise->addResult(account);
            promise->finish();
        });
    });
    return promise->future();
}

QFuture<void> SupabaseAuthService::deleteCache()
{
    return m_database->run([](AppDatabase& db) { db.remove(kCacheTable, QStringLiteral("id = ?"), {1}); });
}

QFuture<std::optional<AuthUser>> SupabaseAuthService::signedOut()
{
    auto promise = startedPromise<std::optional<AuthUser>>();
    whenFinished(deleteCache(), this, [promise](QFuture<void> deleted) {
        try {
            // A failed deletion becomes the failure of restore, so "none" is answered only once
            // the row is gone.
            takeValue(deleted);
        } catch (...) {
            failPromise(*promise, std::current_exception());
            return;
        }
        promise->addResult(std::optional<AuthUser>());
        promise->finish();
    });
    return promise->future();
}

} // namespace tallimor

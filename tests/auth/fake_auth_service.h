/*
 * Stands in for the account service so that a test decides when and how a sign-in or a restore
 * ends. Those two calls store an open promise and hand out its future; the test then passes the
 * stored promise to answer() or fail(), which finish it and deliver posted events. Refresh and
 * sign-out are ready at once, and sign-outs are only counted.
 */
#pragma once
#include "support/future_wait.h"
// An AuthService whose answers the test gives: each call is recorded and answers a future
// that stays open until the test finishes it.
#include "auth/auth_service.h"

#include <QPromise>
#include <exception>
#include <memory>
#include <vector>

namespace tallimor::test {

class FakeAuthService : public AuthService {
public:
    struct SignInCall {
        QString email;
        QString password;
        std::shared_ptr<QPromise<AuthUser>> answer;
    };

    QFuture<AuthUser> signIn(const QString& email, const QString& password) override
    {
        signIns.push_back({email, password, started<AuthUser>()});
        return signIns.back().answer->future();
    }
    QFuture<std::optional<AuthUser>> restore() override
    {
        restores.push_back(started<std::optional<AuthUser>>());
        return restores.back()->future();
    }
    QFuture<std::optional<AuthUser>> refresh() override
    {
        return QtFuture::makeReadyFuture(std::optional<AuthUser>());
    }
    QFuture<void> signOut() override
    {
        ++signOuts;
        return QtFuture::makeReadyFuture();
    }

    template <typename T, typename V>
    static void answer(QPromise<T>& promise, V value)
    {
        promise.addResult(std::move(value));
        promise.finish();
        deliverPostedEvents();
    }
    template <typename T>
    static void fail(QPromise<T>& promise, std::exception_ptr error)
    {
        promise.setException(error);
        promise.finish();
        deliverPostedEvents();
    }

    std::vector<SignInCall> signIns;
    // In call order, so a retry after the first restore is at index 1. The promises are kept here
    // because destroying an unfinished QPromise cancels its future.
    std::vector<std::shared_ptr<QPromise<std::optional<AuthUser>>>> restores;
    int signOuts = 0;

private:
    template <typename T>
    static std::shared_ptr<QPromise<T>> started()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        return promise;
    }
};

} // namespace tallimor::test

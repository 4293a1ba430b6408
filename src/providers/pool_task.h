#pragma once
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <type_traits>

namespace tallimor {

// The one way work goes to a pool thread. The future carries the very exception the work
// threw (QtConcurrent::run would wrap a foreign one in QUnhandledException, and its
// sentence in the owner's words with it).
//
// Runs fn(promise) on a thread of `pool`, for work that reports its own progress or
// results through the started promise, which is finished once fn returns or throws.
template <typename R, typename F>
QFuture<R> runOnPoolWithPromise(QThreadPool& pool, F fn)
{
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    auto task = std::make_shared<F>(std::move(fn));
    pool.start([promise, task] {
        try {
            (*task)(*promise);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Runs fn() on a thread of `pool`; the future carries its result or exception.
template <typename F>
auto runOnPool(QThreadPool& pool, F fn) -> QFuture<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    return runOnPoolWithPromise<R>(pool, [fn = std::move(fn)](QPromise<R>& promise) mutable {
        if constexpr (std::is_void_v<R>)
            fn();
        else
            promise.addResult(fn());
    });
}

// The same on the application's shared pool.
template <typename F>
auto runOnPool(F fn) -> QFuture<std::invoke_result_t<F&>>
{
    return runOnPool(*QThreadPool::globalInstance(), std::move(fn));
}

} // namespace tallimor

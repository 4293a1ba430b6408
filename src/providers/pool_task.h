#pragma once
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <type_traits>

namespace tallimor {

// Runs fn() on a thread of `pool`; the future carries its result or exception.
template <typename F>
auto runOnPool(QThreadPool& pool, F fn) -> QFuture<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    auto task = std::make_shared<F>(std::move(fn));
    pool.start([promise, task] {
        try {
            if constexpr (std::is_void_v<R>)
                (*task)();
            else
                promise->addResult((*task)());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace tallimor

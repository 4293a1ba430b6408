#pragma once
#include "providers/when_finished.h"

#include <QFuture>
#include <QPromise>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace tallimor {

// A future that was cancelled without an error: whatever produced it went away first.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
};

// The outcome of a finished future: its value, or the exception it failed with rethrown.
template <typename T>
T takeValue(QFuture<T>& done)
{
    done.waitForFinished(); // rethrows a failure
    if constexpr (std::is_void_v<T>) {
        if (done.isCanceled())
            throw OperationCancelled();
    } else {
        if (done.resultCount() == 0)
            throw OperationCancelled();
        return done.result();
    }
}

// A started promise shared by the continuations that finish it.
template <typename T>
std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T>
void failPromise(QPromise<T>& promise, std::exception_ptr error)
{
    promise.setException(error);
    promise.finish();
}

// Finishes `promise` with the outcome of `future` once it has finished (unless `guard` is
// gone by then, which cancels the promise).
template <typename T, typename Guard>
void forwardOutcome(QFuture<T> future, Guard* guard, std::shared_ptr<QPromise<T>> promise)
{
    whenFinished(std::move(future), guard, [promise](QFuture<T> done) {
        try {
            if constexpr (std::is_void_v<T>)
                takeValue(done);
            else
                promise->addResult(takeValue(done));
            promise->finish();
        } catch (...) {
            failPromise(*promise, std::current_exception());
        }
    });
}

} // namespace tallimor

#pragma once
#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <utility>

namespace tallimor {

// Runs onFinished(finishedFuture) on the UI thread once `future` has finished, unless
// `guard` has been destroyed by then. The continuation's context is the application
// object, not `guard`: Qt 6.4 aborts when a continuation's context dies first. Calling
// result() on the finished future rethrows the operation's exception.
// A QFuture takes one continuation only: never pass the same future twice.
template <typename T, typename Guard, typename F>
void whenFinished(QFuture<T> future, Guard* guard, F onFinished)
{
    Q_ASSERT(QCoreApplication::instance());
    future.then(QCoreApplication::instance(),
                [guard = QPointer<Guard>(guard), onFinished = std::move(onFinished)](QFuture<T> done) mutable {
                    if (guard)
                        onFinished(std::move(done));
                });
}

// Cancels `future` if it has not finished, so a task still waiting for its turn is skipped.
// A finished future is left alone: Qt 6.4 also cancels a future's continuation, whose data
// is already freed once it has run.
template <typename T>
void cancelUnfinished(QFuture<T>& future)
{
    if (!future.isFinished())
        future.cancel();
}

} // namespace tallimor

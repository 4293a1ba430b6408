#pragma once
#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QThread>
#include <utility>

namespace tallimor {

// Whether a finished future holds an exception (Qt marks a failed future cancelled too).
template <typename T>
bool failedWithError(QFuture<T> done)
{
    try {
        done.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

// Runs onFinished(finishedFuture) on the UI thread once `future` has finished, unless
// `guard` has been destroyed by then. Calling result() on the finished future rethrows the
// operation's exception. A future cancelled without an error is nobody's business any
// more: onFinished is not called for it. A future already finished when this is called on
// the UI thread is answered at once, as QFuture::then would.
//
// A watcher, not QFuture::then: on Qt 6.4 cancelling a future whose continuation waits in
// the event queue frees the continuation's state under it (a crash when a list refreshes
// while a page is on its way).
template <typename T, typename Guard, typename F>
void whenFinished(QFuture<T> future, Guard* guard, F onFinished)
{
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    auto deliver = [guard = QPointer<Guard>(guard), onFinished = std::move(onFinished)](QFuture<T> done) mutable {
        if (!guard || (done.isCanceled() && !failedWithError(done)))
            return;
        onFinished(std::move(done));
    };
    const bool onAppThread = QThread::currentThread() == app->thread();
    if (onAppThread && future.isFinished()) {
        deliver(std::move(future));
        return;
    }
    auto* watcher = new QFutureWatcher<T>;
    if (!onAppThread)
        watcher->moveToThread(app->thread());
    watcher->setParent(app);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, deliver = std::move(deliver)]() mutable {
        watcher->deleteLater();
        deliver(watcher->future());
    });
    watcher->setFuture(std::move(future));
}

// Cancels `future` if it has not finished, so a task still waiting for its turn is skipped.
template <typename T>
void cancelUnfinished(QFuture<T>& future)
{
    if (!future.isFinished())
        future.cancel();
}

} // namespace tallimor

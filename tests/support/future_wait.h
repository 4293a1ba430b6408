#pragma once
#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QtCore/qtestsupport_core.h>
#include <functional>
#include <memory>
#include <optional>

namespace tallimor::test {

// Runs the event loop until `done` holds: threaded database answers and network replies
// arrive as events (test code only).
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Runs the event loop until everything already queued on it has run: a marker posted
// behind the queue comes up last. The way to show that something did NOT happen in
// reaction to a call, without waiting for a fixed time (test code only).
[[nodiscard]] inline bool runQueuedEvents(int timeoutMs = 10000)
{
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, timeoutMs);
}

// Runs the event loop until `future` has finished (test code only).
template <typename T>
[[nodiscard]] bool waitForFuture(const QFuture<T>& future, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
}

// The exception of type E a finished future failed with, or none.
template <typename E, typename T>
std::optional<E> failureOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const E& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace tallimor::test

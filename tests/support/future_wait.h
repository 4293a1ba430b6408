#pragma once
#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QtCore/qtestsupport_core.h>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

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

// Delivers what was posted to the UI thread, and what that posted in turn: a future answered
// here reaches its waiters through the event queue, one posted event per step of a chain.
inline void deliverPostedEvents()
{
    for (int pass = 0; pass < 16; ++pass)
        QCoreApplication::sendPostedEvents();
}

// Runs the event loop until `future` has finished (test code only).
template <typename T>
[[nodiscard]] bool waitForFuture(const QFuture<T>& future, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
}

// Runs `call` on the database thread of `database` and waits for its answer (test code only).
template <typename Database, typename F>
auto answerFromDatabase(Database& database, F call)
{
    auto future = database.run([call = std::move(call)](Database& db) mutable { return call(db); });
    const bool finished = waitForFuture(future);
    if (!finished)
        throw std::runtime_error("the database did not answer in time");
    if constexpr (!std::is_void_v<std::invoke_result_t<F&, Database&>>)
        return future.result();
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

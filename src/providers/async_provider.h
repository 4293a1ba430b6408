#pragma once
#include "providers/async_provider_base.h"
#include "providers/async_value.h"
#include "providers/when_finished.h"

#include <QFuture>
#include <QPromise>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tallimor {

// An asynchronous value with a loader, e.g. a repository call through AppDatabase::run.
// The loader must return a new future on every call. A loader that throws at once counts
// as a failed load. An overtaken load's future is cancelled: return the database's own
// future (not a continuation of it) for a queued read to be skipped.
template <typename T>
class AsyncProvider final : public AsyncProviderBase {
public:
    using Loader = std::function<QFuture<T>()>;

    AsyncProvider(const Watchable& refreshTick, Loader loader, QObject* parent = nullptr)
        : AsyncProviderBase(refreshTick, parent), m_loader(std::move(loader))
    {
    }
    // A load still queued for the database thread is not wanted any more.
    ~AsyncProvider() override { cancelUnfinished(m_running); }

    // A look at the state; it starts no load (watch and read do).
    const AsyncValue<T>& state() const { return m_state; }

    // The current value for an action: at once when fresh, else that of the load it
    // starts or waits for. An error state gives a failed future.
    QFuture<T> read()
    {
        ensureFresh();
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        if (isLoadRunning())
            m_pendingReads.push_back(std::move(promise));
        else
            settle(*promise, m_state);
        return future;
    }

private:
    void enterLoading() override
    {
        if (m_state.isLoading())
            return;
        m_state = m_state.reloading();
        Q_EMIT changed();
    }

    void launch(quint64 generation) override
    {
        QFuture<T> future;
        try {
            future = m_loader();
        } catch (...) {
            future = QtFuture::makeExceptionalFuture<T>(std::current_exception());
        }
        // Only the newest result counts; the older read need not run at all if it still waits.
        // A cancelled future never reaches finish (Qt skips continuations of cancelled ones).
        cancelUnfinished(m_running);
        m_running = future;
        whenFinished(future, this, [this, generation](QFuture<T> done) { finish(generation, done); });
    }

    void clearState() override
    {
        m_state = AsyncValue<T>::loading();
        Q_EMIT changed();
    }

    bool hasPendingReads() const override { return !m_pendingReads.empty(); }

    void abandonLoad() override
    {
        cancelUnfinished(m_running);
        m_running = QFuture<T>();
        m_state = m_state.hasData() ? AsyncValue<T>::withData(*m_state.data()) : AsyncValue<T>::loading();
        Q_EMIT changed();
    }

    void finish(quint64 generation, QFuture<T>& done)
    {
        if (!acceptResult(generation))
            return;
        // The finished future holds the value too; the state alone must, so forget frees it.
        m_running = QFuture<T>();
        try {
            done.waitForFinished(); // rethrows the loader's exception
            if (done.resultCount() == 0)
                throw std::runtime_error("The load was cancelled.");
            m_state = AsyncValue<T>::withData(done.result());
        } catch (...) {
            m_state = AsyncValue<T>::withError(std::current_exception());
        }
        // Readers' continuations may start another load; they all get this outcome.
        const AsyncValue<T> outcome = m_state;
        const auto reads = std::exchange(m_pendingReads, {});
        for (const auto& promise : reads)
            settle(*promise, outcome);
        Q_EMIT changed();
    }

    static void settle(QPromise<T>& promise, const AsyncValue<T>& outcome)
    {
        if (const T* value = outcome.data())
            promise.addResult(*value);
        else
            promise.setException(outcome.exception());
        promise.finish();
    }

    Loader m_loader;
    QFuture<T> m_running; // the newest load's
    AsyncValue<T> m_state = AsyncValue<T>::loading();
    std::vector<std::shared_ptr<QPromise<T>>> m_pendingReads;
};

} // namespace tallimor

#include "providers/async_provider_base.h"

namespace tallimor {

AsyncProviderBase::AsyncProviderBase(const Watchable& refreshTick, QObject* parent)
    : Watchable(parent)
{
    connect(&refreshTick, &Watchable::changed, this, &AsyncProviderBase::onTickChanged);
    connect(this, &Watchable::unwatched, this, &AsyncProviderBase::onUnwatched);
}

void AsyncProviderBase::ensureFresh()
{
    if (m_stale)
        startLoad();
}

bool AsyncProviderBase::acceptResult(quint64 generation)
{
    if (generation != m_generation)
        return false;
    m_loadRunning = false;
    return true;
}

void AsyncProviderBase::forget()
{
    if (!isIdle())
        return;
    ++m_generation;
    m_stale = true;
    clearState();
}

void AsyncProviderBase::onWatched()
{
    ensureFresh();
}

void AsyncProviderBase::onTickChanged()
{
    if (isWatched() || hasPendingReads())
        startLoad();
    else
        m_stale = true;
}

void AsyncProviderBase::onUnwatched()
{
    // Not now: the watcher that left may be in the middle of its destruction, and the
    // state change notifies.
    QMetaObject::invokeMethod(this, &AsyncProviderBase::abandonUnwantedLoad, Qt::QueuedConnection);
}

void AsyncProviderBase::abandonUnwantedLoad()
{
    if (isWatched() || !m_loadRunning || hasPendingReads())
        return;
    ++m_generation; // whatever it answers, if it runs after all, is not kept
    m_loadRunning = false;
    m_stale = true;
    abandonLoad();
}

void AsyncProviderBase::startLoad()
{
    const quint64 generation = ++m_generation;
    m_stale = false;
    m_loadRunning = true;
    enterLoading();
    // A watcher woken by the loading state may already have started a newer load.
    if (generation == m_generation)
        launch(generation);
}

} // namespace tallimor

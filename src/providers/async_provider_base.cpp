#include "providers/async_provider_base.h"

namespace tallimor {

AsyncProviderBase::AsyncProviderBase(const Watchable& refreshTick, QObject* parent)
    : Watchable(parent)
{
    connect(&refreshTick, &Watchable::changed, this, &AsyncProviderBase::onTickChanged);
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

#include "providers/async_provider_base.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>
#include <vector>

namespace tallimor {
namespace {

thread_local int t_holds = 0;
thread_local std::vector<QPointer<AsyncProviderBase>> t_held;

} // namespace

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

void AsyncProviderBase::onContextShown()
{
    // Not at once: a page shown only on the way to another (a branch passed through as the
    // router goes elsewhere) is hidden again by then and reads nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isStale() && isWatchedOnScreen())
                startLoad();
        },
        Qt::QueuedConnection);
}

void AsyncProviderBase::onTickChanged()
{
    m_stale = true;
    // Whether it is on screen is asked when the hold ends: the action shows its next page
    // meanwhile, whose entries then all start together, not one per queued show.
    if (t_holds > 0) {
        t_held.emplace_back(this);
        return;
    }
    if (isWatchedOnScreen() || hasPendingReads())
        startLoad();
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

ReloadHold::ReloadHold()
{
    ++t_holds;
}

ReloadHold::~ReloadHold()
{
    if (--t_holds > 0)
        return;
    const auto held = std::exchange(t_held, {});
    for (const QPointer<AsyncProviderBase>& provider : held) {
        if (provider && provider->m_stale && (provider->isWatchedOnScreen() || provider->hasPendingReads()))
            provider->startLoad();
    }
}

} // namespace tallimor

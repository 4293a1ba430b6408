#pragma once
#include "providers/watchable.h"

namespace tallimor {

// The typeless half of an asynchronous provider: when to load, and which result counts.
//
// It loads on first watch or read. It watches the refresh tick: on a change, a provider
// that a screen on screen watches (or someone waits to read) reloads at once; any other,
// also one whose screens are all hidden under another page or in another branch, is only
// marked stale and does no work until it is watched, read or its screen shown again. Every load gets a generation
// number, and only the newest load's result is kept, so a reload that overtakes an
// earlier one is never overwritten by it; the overtaken one is cancelled, so if it still
// waits for the database thread it never runs. A load nobody wants any more (its last
// watcher left and nobody waits to read) is cancelled the same way and the provider is
// stale again: a search typed on leaves no queue of reads for the words typed before.
class AsyncProviderBase : public Watchable {
    friend class ReloadHold;
    Q_OBJECT
public:
    // True until the first load starts, and after a tick nobody was watching for.
    bool isStale() const { return m_stale; }
    // True while the newest load has not answered yet.
    bool isLoadRunning() const { return m_loadRunning; }
    // Nobody watches it, waits to read it or waits for its load.
    bool isIdle() const { return !isWatched() && !m_loadRunning && !hasPendingReads(); }

    // Lets go of the value of an idle provider (a cache making room): it goes back to the
    // state of a new one, stale with no data, and the next watch or read loads again.
    // Does nothing to a provider that is not idle.
    void forget();

protected:
    explicit AsyncProviderBase(const Watchable& refreshTick, QObject* parent = nullptr);

    void ensureFresh();
    // True when `generation` is the newest load, which then counts as answered.
    bool acceptResult(quint64 generation);

    // Puts the state into loading, keeping the data, and notifies when it changed.
    virtual void enterLoading() = 0;
    // Starts the loader; its answer goes to acceptResult(generation).
    virtual void launch(quint64 generation) = 0;
    virtual bool hasPendingReads() const = 0;
    // Back to loading with no data, and notifies.
    virtual void clearState() = 0;
    // Cancels the load started last and returns to the state before it, and notifies.
    virtual void abandonLoad() = 0;

private:
    void onWatched() override;
    void onContextShown() override;
    void onTickChanged();
    void onUnwatched();
    void abandonUnwantedLoad();
    void startLoad();

    quint64 m_generation = 0;
    bool m_stale = true;
    bool m_loadRunning = false;
};

// While one lives (on the UI thread), a tick change only marks the providers stale: those
// on screen when the last hold ends (also a page the action opened or uncovered meanwhile)
// reload then, unless loaded meanwhile. An action holds its refresh while it opens the next page, so that
// page's read reaches the database thread before the reloads of what stays on screen.
class ReloadHold {
public:
    ReloadHold();
    ~ReloadHold();
    ReloadHold(const ReloadHold&) = delete;
    ReloadHold& operator=(const ReloadHold&) = delete;
};

} // namespace tallimor

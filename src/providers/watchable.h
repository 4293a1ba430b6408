#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

namespace tallimor {

// Something screens watch: it signals `changed` and knows whether anyone watches it.
// A screen watches with one line in its constructor, after its widgets exist:
//
//     provider->watch(this, [this] { rebuild(); });
//
// The callback runs at once (so the screen draws the current state) and after every
// change. The watch ends when the context object is destroyed, or on unwatch(context).
// Plain `connect(provider, &Watchable::changed, …)` works too but is not counted as a
// watch.
class Watchable : public QObject {
    Q_OBJECT
public:
    explicit Watchable(QObject* parent = nullptr);

    void watch(QObject* context, std::function<void()> onChange);
    void unwatch(QObject* context);
    bool isWatched() const { return !m_watches.isEmpty(); }
    // Watched by a context on screen: any that is not a widget, or a widget that is shown
    // (or lives in a window never shown, as a screen built and not yet opened). A screen
    // under another page or in a hidden branch is not, nor one hidden since it was last
    // shown (a page closed, waiting to be deleted; a window closed).
    bool isWatchedOnScreen() const;
    // Distinct contexts watching now.
    int watcherCount() const { return int(m_watches.size()); }

Q_SIGNALS:
    void changed();
    // The last watch has ended (unwatched, or its context destroyed).
    void unwatched();

protected:
    // Runs every time a context starts watching, before its callback first runs.
    virtual void onWatched() {}
    // Runs when a watching widget is shown again (its page or branch comes back).
    virtual void onContextShown() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watch {
        QList<QMetaObject::Connection> callbacks;
        QMetaObject::Connection contextDestroyed;
        bool hiddenSinceShown = false;
    };
    QHash<QObject*, Watch> m_watches;
};

} // namespace tallimor

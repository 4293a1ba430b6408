#include "providers/watchable.h"

namespace tallimor {

Watchable::Watchable(QObject* parent) : QObject(parent) {}

void Watchable::watch(QObject* context, std::function<void()> onChange)
{
    Q_ASSERT(context);
    if (!m_watches.contains(context)) {
        Watch& entry = m_watches[context];
        // The context is gone by the time this runs; it only serves as the key.
        entry.contextDestroyed = connect(context, &QObject::destroyed, this, [this, context] {
            m_watches.remove(context);
            if (m_watches.isEmpty())
                Q_EMIT unwatched();
        });
    }
    // A provider may load (and, inline, finish) right here; the new callback is connected
    // afterwards so it runs exactly once now, with the state that results.
    onWatched();
    const auto entry = m_watches.find(context);
    if (entry == m_watches.end())
        return;
    entry->callbacks.append(connect(this, &Watchable::changed, context, onChange));
    onChange();
}

void Watchable::unwatch(QObject* context)
{
    const auto entry = m_watches.find(context);
    if (entry == m_watches.end())
        return;
    for (const QMetaObject::Connection& connection : std::as_const(entry->callbacks))
        disconnect(connection);
    disconnect(entry->contextDestroyed);
    m_watches.erase(entry);
    if (m_watches.isEmpty())
        Q_EMIT unwatched();
}

} // namespace tallimor

#include "providers/watchable.h"

#include <QEvent>
#include <QVariant>

namespace tallimor {
namespace {

// Asked through the meta-object system, so this layer needs no widgets library.
bool isShownWidget(const QObject* widget)
{
    return widget->property("visible").toBool();
}

bool isOnScreen(const QObject* context)
{
    if (!context->isWidgetType() || isShownWidget(context))
        return true;
    const QObject* window = context;
    while (window->parent() && window->parent()->isWidgetType())
        window = window->parent();
    return !isShownWidget(window);
}

} // namespace

Watchable::Watchable(QObject* parent) : QObject(parent) {}

void Watchable::watch(QObject* context, std::function<void()> onChange)
{
    Q_ASSERT(context);
    if (!m_watches.contains(context)) {
        Watch& entry = m_watches[context];
        // The context is gone by the time this runs; it only serves as the key.
        if (context->isWidgetType())
            context->installEventFilter(this);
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
    context->removeEventFilter(this);
    m_watches.erase(entry);
    if (m_watches.isEmpty())
        Q_EMIT unwatched();
}

bool Watchable::isWatchedOnScreen() const
{
    for (auto entry = m_watches.cbegin(); entry != m_watches.cend(); ++entry) {
        if (!entry->hiddenSinceShown && isOnScreen(entry.key()))
            return true;
    }
    return false;
}

bool Watchable::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide) {
        if (const auto entry = m_watches.find(watched); entry != m_watches.end()) {
            // A hidden widget whose window is hidden too would otherwise count as one never
            // shown yet, and reload on every refresh until it is gone.
            entry->hiddenSinceShown = type == QEvent::Hide;
            if (type == QEvent::Show)
                onContextShown();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tallimor

/*
 * Stores the new integer before notifying, so a watcher's callback already reads it.
 */
#include "providers/int_state_provider.h"

namespace tallimor {

IntStateProvider::IntStateProvider(int initial, QObject* parent)
    : Watchable(parent), m_value(initial)
{
}

void IntStateProvider::set(int value)
{
    m_value = value;
    Q_EMIT changed();
}

} // namespace tallimor

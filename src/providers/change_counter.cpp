/*
 * Raises the count before notifying, so watchers read the new number.
 */
#include "providers/change_counter.h"

namespace tallimor {

ChangeCounter::ChangeCounter(QObject* parent) : Watchable(parent) {}

void ChangeCounter::bump()
{
    ++m_count;
    Q_EMIT changed();
}

} // namespace tallimor

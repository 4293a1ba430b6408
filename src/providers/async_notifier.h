#pragma once
#include "providers/async_value.h"
#include "providers/watchable.h"

namespace tallimor {

// An object with a loading / data / error state and operations (in the subclass) that
// change it. It starts loading; every setState notifies the watchers.
template <typename T>
class AsyncNotifier : public Watchable {
public:
    const AsyncValue<T>& state() const { return m_state; }

protected:
    explicit AsyncNotifier(QObject* parent = nullptr) : Watchable(parent) {}

    void setState(AsyncValue<T> state)
    {
        m_state = std::move(state);
        Q_EMIT changed();
    }

private:
    AsyncValue<T> m_state = AsyncValue<T>::loading();
};

} // namespace tallimor

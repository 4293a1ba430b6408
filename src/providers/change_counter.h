#pragma once
#include "providers/watchable.h"

namespace tallimor {

// A counter whose only meaning is that it changed; the router listens to the one the
// session bumps on every sign-in and sign-out.
class ChangeCounter : public Watchable {
    Q_OBJECT
public:
    explicit ChangeCounter(QObject* parent = nullptr);

    int count() const { return m_count; }
    void bump();

private:
    int m_count = 0;
};

} // namespace tallimor

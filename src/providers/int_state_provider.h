#pragma once
#include "providers/watchable.h"

namespace tallimor {

// An integer that code reads and replaces; watchers hear of every set, even one that
// writes the same value. The refresh tick is one.
class IntStateProvider : public Watchable {
    Q_OBJECT
public:
    explicit IntStateProvider(int initial = 0, QObject* parent = nullptr);

    int value() const { return m_value; }
    void set(int value);

private:
    int m_value;
};

} // namespace tallimor

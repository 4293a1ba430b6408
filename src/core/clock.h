#pragma once
#include <QDateTime>
#include <optional>

namespace tallimor {

// The one source of "now" for every time-dependent rule, so tests can pin it to a
// boundary such as 23:59:59 of a due day. Thread-safe: repositories read it on the
// database thread.
class Clock {
public:
    static QDateTime now();
    static void setFixed(const std::optional<QDateTime>& fixed);
    static std::optional<QDateTime> fixed();
};

// Pins the clock for one scope (tests); the previous pin comes back at the end.
class ScopedFixedClock {
public:
    explicit ScopedFixedClock(const QDateTime& at) : m_previous(Clock::fixed()) { Clock::setFixed(at); }
    ~ScopedFixedClock() { Clock::setFixed(m_previous); }
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

private:
    std::optional<QDateTime> m_previous;
};

} // namespace tallimor

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tallimor {

// A value computed once, on first use, and kept for the whole run (repositories). A
// computation that throws leaves nothing cached, so the next use throws again.
template <typename T>
class PlainProvider {
public:
    explicit PlainProvider(std::function<T()> compute) : m_compute(std::move(compute)) {}
    PlainProvider(const PlainProvider&) = delete;
    PlainProvider& operator=(const PlainProvider&) = delete;

    const T& get() const
    {
        if (!m_value)
            m_value.emplace(m_compute());
        return *m_value;
    }

    // Gives the value instead of computing it, before its first use (a tool running without
    // the account service gives its own). Throws std::logic_error once the value is in use.
    void overrideWith(T value)
    {
        if (m_value)
            throw std::logic_error("A provider cannot be overridden once it is in use");
        m_value.emplace(std::move(value));
    }

private:
    std::function<T()> m_compute;
    mutable std::optional<T> m_value;
};

// Repositories are shared with the loaders that run them on the database thread.
template <typename Repository>
using RepositoryProvider = PlainProvider<std::shared_ptr<Repository>>;

} // namespace tallimor

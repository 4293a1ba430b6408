#pragma once
#include <functional>
#include <optional>
#include <utility>

namespace tallimor {

// The answer of a choosing sheet, given exactly once: the chosen record when one was
// chosen, else none. Whatever ends the sheet first answers (closing it, or the sheet going
// away without ever opening); later calls do nothing.
template <typename T>
class PickAnswer {
public:
    using Callback = std::function<void(std::optional<T>)>;

    explicit PickAnswer(Callback onChosen) : m_onChosen(std::move(onChosen)) {}
    ~PickAnswer() { deliver(); }
    PickAnswer(const PickAnswer&) = delete;
    PickAnswer& operator=(const PickAnswer&) = delete;

    void setChosen(T value) { m_chosen = std::move(value); }

    void deliver()
    {
        if (!m_onChosen)
            return;
        Callback onChosen = std::exchange(m_onChosen, nullptr);
        onChosen(std::exchange(m_chosen, std::nullopt));
    }

private:
    Callback m_onChosen;
    std::optional<T> m_chosen;
};

} // namespace tallimor

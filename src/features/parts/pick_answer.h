#pragma once
#include <functional>
#include <optional>
#include <utility>

namespace tallimor {

// The answer of a choosing sheet, given at most once and always on purpose: deliver()
// answers the chosen record when one was chosen, else none; later calls do nothing. Going
// away unanswered (the sheet torn down with its window) only cancels: the caller's
// callback never runs from a destructor, amid the teardown of the widgets it may touch.
template <typename T>
class PickAnswer {
public:
    using Callback = std::function<void(std::optional<T>)>;

    explicit PickAnswer(Callback onChosen) : m_onChosen(std::move(onChosen)) {}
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

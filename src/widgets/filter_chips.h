#pragma once
#include "data/models/enums.h"
#include "widgets/chip_group.h"

#include <QStringList>

#include <optional>

namespace tallimor {

// A filter bar: "All", then one chip per choice, in one row that scrolls sideways. Exactly
// one chip is selected. Clicking a choice picks it, clicking it again goes back to all;
// clicking "All" always means all.
class FilterChips : public ChipGroup {
    Q_OBJECT
public:
    explicit FilterChips(const QStringList& choices, QWidget* parent = nullptr);

    // The index into the choices, none for all.
    std::optional<int> choice() const { return m_choice; }
    void setChoice(std::optional<int> choice);

Q_SIGNALS:
    // After a click changed the choice or left it as it was.
    void choiceClicked();

private:
    std::optional<int> m_choice;
};

// The labels of an enum's members, in their order: the choices of a filter by that enum.
template <typename E>
QStringList enumLabels()
{
    QStringList labels;
    for (const E value : enumValues<E>())
        labels << label(value);
    return labels;
}

// The member a FilterChips made with enumLabels<E>() has chosen; none for all.
template <typename E>
std::optional<E> choiceOf(std::optional<int> choice)
{
    if (!choice)
        return std::nullopt;
    return enumValues<E>().value(*choice);
}

} // namespace tallimor

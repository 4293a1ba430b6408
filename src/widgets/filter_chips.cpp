/*
 * Maps chip positions to an optional choice: chip 0 is "All" and chip n is choice n - 1. Clicks
 * and callers both go through setChoice(), which keeps m_choice and the selected chip in step.
 */
#include "widgets/filter_chips.h"

namespace tallimor {

FilterChips::FilterChips(const QStringList& choices, QWidget* parent)
    : ChipGroup(Arrangement::ScrollingRow, parent)
{
    addChip(QStringLiteral("All"));
    for (const QString& choice : choices)
        addChip(choice);
    selectOnly(0);
    connect(this, &ChipGroup::chipClicked, this, [this](int index) {
        // Clicking chip 3 gives choice 2; if 2 was already chosen, the result is none and chip 0
        // is selected.
        const std::optional<int> clicked = index == 0 ? std::nullopt : std::optional<int>(index - 1);
        setChoice(clicked == m_choice ? std::nullopt : clicked);
        Q_EMIT choiceClicked();
    });
}

void FilterChips::setChoice(std::optional<int> choice)
{
    m_choice = choice;
    selectOnly(choice ? *choice + 1 : 0);
}

} // namespace tallimor

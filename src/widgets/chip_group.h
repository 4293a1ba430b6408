#pragma once
#include <QList>
#include <QWidget>

class QLayout;

namespace tallimor {

class Chip;

// A set of chips in a row that wraps (or, for a filter bar, one row that scrolls
// sideways). The owner sets what is selected; clicks are reported with the chip's index.
class ChipGroup : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { Wrap, ScrollingRow };

    explicit ChipGroup(Arrangement arrangement = Arrangement::Wrap, QWidget* parent = nullptr);

    // Adds a chip and answers its index.
    int addChip(const QString& label, const QString& toolTip = {});
    Chip* chip(int index) const { return m_chips.value(index); }
    int count() const { return int(m_chips.size()); }
    // Selects exactly the chip at `index` (-1: none), as a choice needs.
    void selectOnly(int index);
    void setSelected(int index, bool selected);
    // The selected indexes, in order.
    QList<int> selectedIndexes() const;

Q_SIGNALS:
    void chipClicked(int index);

private:
    QLayout* m_chipLayout;
    QList<Chip*> m_chips;
};

} // namespace tallimor

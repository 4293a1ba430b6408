/*
 * Builds either a wrapping layout or a single row inside a scroll area, and fills it with chips
 * known by their position in `m_chips`. A click travels out as chipClicked() with that position
 * and changes no selection here; the receiver answers it with selectOnly() or setSelected(). The
 * selection itself lives in the chips, and selectedIndexes() reads it back from them.
 */
#include "widgets/chip_group.h"

#include "widgets/chip.h"
#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace tallimor {

ChipGroup::ChipGroup(Arrangement arrangement, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chipGroup"));
    if (arrangement == Arrangement::Wrap) {
        m_chipLayout = new FlowLayout(this, 8, 8);
        return;
    }
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch keeps the chips to the left when the row is narrower than the view. addChip()
    // relies on it being the last item.
    row->addStretch();
    m_chipLayout = row;
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("chipGroupScroller"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(strip);
    scroller->setFixedHeight(32 + 12); // a chip and room for the scroll bar
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);
}

int ChipGroup::addChip(const QString& label, const QString& toolTip)
{
    // Taken before the append, so it is the chip's place in `m_chips`. The click handler captures
    // it, which holds because chips are only ever appended.
    const int index = int(m_chips.size());
    auto* chip = new Chip(label, this);
    chip->setObjectName(QStringLiteral("chip%1").arg(index));
    chip->setToolTip(toolTip);
    connect(chip, &Chip::clicked, this, [this, index] { Q_EMIT chipClicked(index); });
    // The type of the layout tells the two arrangements apart. With two chips in the row count()
    // is 3, so the third goes in at 2, ahead of the stretch.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_chipLayout))
        row->insertWidget(row->count() - 1, chip); // before the trailing stretch
    else
        m_chipLayout->addWidget(chip);
    m_chips.append(chip);
    return index;
}

void ChipGroup::selectOnly(int index)
{
    // An index that matches no chip, such as -1, clears the whole selection.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(i == index);
}

void ChipGroup::setSelected(int index, bool selected)
{
    // chip() gives null for an index out of range, which makes such a call do nothing.
    if (Chip* target = chip(index))
        target->setSelected(selected);
}

QList<int> ChipGroup::selectedIndexes() const
{
    QList<int> result;
    for (int i = 0; i < m_chips.size(); ++i) {
        if (m_chips[i]->isSelected())
            result.append(i);
    }
    return result;
}

} // namespace tallimor

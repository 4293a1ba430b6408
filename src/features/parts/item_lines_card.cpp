/*
 * Edits a list of lines that belongs to the form, which must outlive the card holding it by
 * reference. The editor and the add button only ask; the handlers here change the lines and go
 * through changed(), which redraws them before it emits linesChanged, so listeners find the card
 * up to date.
 */
#include "features/parts/item_lines_card.h"

#include "widgets/button.h"

#include <QPointer>
#include <QPushButton>

namespace tallimor {

ItemLinesCard::ItemLinesCard(ProviderContainer& container, ItemSheet kind, FormLines& lines, ViewOf viewOf,
                             QWidget* parent)
    : SectionCard(QStringLiteral("Items"), nullptr, nullptr, parent)
    , m_container(container)
    , m_kind(kind)
    , m_lines(lines)
    , m_viewOf(std::move(viewOf))
    , m_editor(new ItemLinesEditor(QStringLiteral("No items added")))
    , m_add(makeButton(ButtonKind::Text, QStringLiteral("Add"), nullptr, QStringLiteral("add")))
{
    setObjectName(QStringLiteral("itemsSection"));
    m_editor->setObjectName(QStringLiteral("itemLines"));
    m_add->setObjectName(QStringLiteral("addItem"));
    setChild(m_editor);
    setTrailing(m_add);
    connect(m_add, &QPushButton::clicked, this, &ItemLinesCard::_add);
    connect(m_editor, &ItemLinesEditor::increaseRequested, this, [this](int index) {
        m_lines.increase(index);
        changed();
    });
    connect(m_editor, &ItemLinesEditor::decreaseRequested, this, [this](int index) {
        m_lines.decrease(index);
        changed();
    });
    connect(m_editor, &ItemLinesEditor::removeRequested, this, [this](int index) {
        m_lines.remove(index);
        changed();
    });
    // Shows the lines the form already has. Nothing outside can be connected to linesChanged yet,
    // so this first signal reaches no form.
    changed();
}

void ItemLinesCard::_add()
{
    pickItem(this, m_container, m_kind, m_lines.itemIds(),
             [self = QPointer<ItemLinesCard>(this)](std::optional<InventoryItem> chosen) {
                 // The answer may come after the card is destroyed, hence the guarded pointer; an
                 // answer without an item changes nothing.
                 if (!self || !chosen)
                     return;
                 const qint64 unit = self->m_kind == ItemSheet::Sale ? chosen->salePriceCents : chosen->rentalRateCents;
                 // An item already on a line is refused, and then there is no change to announce.
                 if (self->m_lines.add(*chosen, unit))
                     self->changed();
             },
             m_days ? std::optional<OfferDays>(m_days()) : std::nullopt);
}

void ItemLinesCard::showLines()
{
    QList<ItemLineView> views;
    for (const FormLines::Line& line : m_lines.lines())
        views.append(m_viewOf(line));
    m_editor->setLines(views);
}

void ItemLinesCard::changed()
{
    showLines();
    Q_EMIT linesChanged();
}

} // namespace tallimor

#pragma once
#include "features/parts/form_lines.h"
#include "features/parts/pickers.h"
#include "widgets/item_lines_editor.h"
#include "widgets/section_card.h"

#include <functional>

class QPushButton;

namespace tallimor {

class ProviderContainer;

// The "Items" card of a form: "Add" offers the items of `kind` not on a line yet and adds
// the one chosen at its rental rate or sale price; −, + and remove change the form's lines
// in place. Every change shows the lines again and then says so.
class ItemLinesCard : public SectionCard {
    Q_OBJECT
public:
    using ViewOf = std::function<ItemLineView(const FormLines::Line&)>;

    ItemLinesCard(ProviderContainer& container, ItemSheet kind, FormLines& lines, ViewOf viewOf,
                  QWidget* parent = nullptr);

    ItemLinesEditor* editor() const { return m_editor; }
    QPushButton* addButton() const { return m_add; }
    // The days whose availability a reservation's item sheet shows, asked when it opens.
    void setOfferDays(std::function<OfferDays()> days) { m_days = std::move(days); }
    // Shows the lines again (their availability changed).
    void showLines();

Q_SIGNALS:
    void linesChanged();

private:
    void _add();
    void changed();

    ProviderContainer& m_container;
    ItemSheet m_kind;
    FormLines& m_lines;
    ViewOf m_viewOf;
    std::function<OfferDays()> m_days;
    ItemLinesEditor* m_editor;
    QPushButton* m_add;
};

} // namespace tallimor

#pragma once
#include "data/models/inventory_item.h"
#include "features/kit/paged_list_model.h"
#include "features/parts/pick_answer.h"
#include "features/parts/picker_sheet.h"
#include "features/parts/pickers.h"

class QLabel;

namespace tallimor {

class ProviderContainer;

// The item sheet: the items a form may take, searched by name.
class ItemPicker final : public PickerSheet {
    Q_OBJECT
public:
    static constexpr int kListMaxHeight = 360;

    ItemPicker(ProviderContainer& container, ItemSheet kind, const QStringList& idsAlreadyOnForm,
               PickAnswer<InventoryItem>::Callback onChosen, QWidget* parent,
               const std::optional<OfferDays>& days = {});

    // What shows instead of the sheet when the form can take no item at all.
    static QString nothingOfferedText(ItemSheet kind);

protected:
    void choose(int sourceRow) override;
    void answer() override { m_answer.deliver(); }

private:
    void _showWhetherAnyMatch();

    PagedListModel<InventoryItem>* m_model;
    // Only on the sale sheet: said in place of the list when the search keeps nothing.
    QLabel* m_noMatches = nullptr;
    PickAnswer<InventoryItem> m_answer;
};

} // namespace tallimor

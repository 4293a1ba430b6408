#pragma once
#include "data/models/inventory_item.h"
#include "features/kit/editor_screen.h"
#include "features/kit/field_binding.h"

#include <optional>

namespace tallimor {

class ChipGroup;
class FormField;
class MoneyField;
class WholeNumberField;

// A new item (no id) or an existing one: every field of the item but its photo.
class InventoryEditScreen : public EditorScreen {
    Q_OBJECT
public:
    InventoryEditScreen(ProviderContainer& container, const std::optional<QString>& itemId, QWidget* parent = nullptr);

    // The item as the form describes it now (what saving writes).
    InventoryItem _itemFromForm() const;

private:
    void _save();

    std::optional<QString> m_itemId;
    FieldBinding<InventoryItem> m_fields;
    FormField* m_name;
    WholeNumberField* m_quantity;
    FormField* m_category;
    ChipGroup* m_categoryShortcuts;
    QList<MoneyField*> m_amounts;
};

} // namespace tallimor

#pragma once
#include "data/models/inventory_item.h"
#include "features/common/bounded_fields.h"
#include "features/common/editor_screen.h"

#include <optional>

class QComboBox;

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
    void _load(const std::optional<InventoryItem>& item);
    void _save();

    std::optional<QString> m_itemId;
    std::optional<InventoryItem> m_loaded;
    FormField* m_name;
    FormField* m_sku;
    WholeNumberField* m_quantity;
    FormField* m_category;
    ChipGroup* m_categoryShortcuts;
    MoneyField* m_rentalRate;
    FormField* m_rateUnit;
    MoneyField* m_deposit;
    MoneyField* m_salePrice;
    FormField* m_status;
    FormField* m_condition;
    FormField* m_location;
    FormField* m_notes;
    QList<BoundedField> m_bounded;
};

} // namespace tallimor

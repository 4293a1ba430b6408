#pragma once
#include "data/models/inventory_filter.h"
#include "features/kit/list_screen.h"

namespace tallimor {

class FilterChips;
class ProviderContainer;
class ScannerKeyboardInput;
struct InventoryItem;
template <typename T> class PagedListModel;

// The Inventory destination: every item as a tile, searched and filtered by status in the
// query itself, read page by page.
class InventoryListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit InventoryListScreen(ProviderContainer& container, QWidget* parent = nullptr);

    InventoryFilter filter() const { return m_filter; }
    PagedListModel<InventoryItem>* model() const { return m_model; }

private:
    void _setSearch(const QString& text);
    void _chipClicked();
    void _applyFilter();
    void _scan();
    void _openItem(const QString& id);

    ProviderContainer& m_container;
    InventoryFilter m_filter;
    FilterChips* m_chips;
    PagedListModel<InventoryItem>* m_model;
    ScannerKeyboardInput* m_scannerInput;
};

} // namespace tallimor

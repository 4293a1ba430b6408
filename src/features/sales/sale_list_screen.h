#pragma once
#include "data/models/inventory_item.h"
#include "data/models/sale_list_entry.h"
#include "features/kit/list_screen.h"

#include <variant>

namespace tallimor {

class ProviderContainer;
template <typename T> class PagedListModel;

// A row of either tab: an item offered for sale, or a sale made.
using SaleListRow = std::variant<InventoryItem, SaleListEntry>;

// The Sales destination: the items listed for sale (by name) and the sales made (newest
// first), each tab read page by page, and "Record sale".
class SaleListScreen : public ListScreen {
    Q_OBJECT
public:
    enum Tab { ForSale, Completed };

    explicit SaleListScreen(ProviderContainer& container, QWidget* parent = nullptr);

    PagedListModel<SaleListRow>* model() const { return m_model; }

private:
    void _open(const QString& id);

    PagedListModel<SaleListRow>* m_model;
};

} // namespace tallimor

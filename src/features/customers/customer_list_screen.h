#pragma once
#include "features/common/list_screen.h"

#include <optional>

namespace tallimor {

class ProviderContainer;
struct CustomerWithBalance;
template <typename T> class PagedListModel;

// The Customers destination: every customer as a tile with what they owe, searched in the
// query itself and read page by page.
class CustomerListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit CustomerListScreen(ProviderContainer& container, QWidget* parent = nullptr);

    // The search the rows were read for; none while the box is empty.
    std::optional<QString> search() const { return m_search; }
    PagedListModel<CustomerWithBalance>* model() const { return m_model; }

private:
    void _setSearch(const QString& text);
    void _openCustomer(const QString& id);

    ProviderContainer& m_container;
    std::optional<QString> m_search;
    PagedListModel<CustomerWithBalance>* m_model;
};

} // namespace tallimor

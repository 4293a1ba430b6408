#pragma once
#include "features/kit/list_screen.h"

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

    PagedListModel<CustomerWithBalance>* model() const { return m_model; }

private:
    void _openCustomer(const QString& id);

    ProviderContainer& m_container;
    PagedListModel<CustomerWithBalance>* m_model;
};

} // namespace tallimor

#pragma once
#include "data/models/rental_list_entry.h"
#include "features/kit/list_screen.h"

namespace tallimor {

class ProviderContainer;
template <typename T> class PagedListModel;

// The Rentals destination: four tabs (active, due soon, overdue, completed), each its own
// query read page by page, earliest due first, and "New rental".
class RentalListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit RentalListScreen(ProviderContainer& container, QWidget* parent = nullptr);

    RentalListTab tab() const { return m_tab; }
    PagedListModel<RentalListEntry>* model() const { return m_model; }

private:
    void _showTab(int index);
    void _open(const QString& location);

    ProviderContainer& m_container;
    RentalListTab m_tab = RentalListTab::active;
    PagedListModel<RentalListEntry>* m_model;
};

} // namespace tallimor

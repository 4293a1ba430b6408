#pragma once
#include "data/models/invoice_list_entry.h"
#include "features/kit/list_screen.h"

namespace tallimor {

class FilterChips;
class ProviderContainer;
template <typename T> class PagedListModel;

// The Invoices destination: every invoice, newest first, narrowed by the status each one
// derives to (a query per chip, so a late invoice stored as sent is under "Overdue").
class InvoiceListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit InvoiceListScreen(ProviderContainer& container, QWidget* parent = nullptr);

    std::optional<InvoiceStatus> filter() const;
    PagedListModel<InvoiceListEntry>* model() const { return m_model; }

private:
    void _applyFilter();

    ProviderContainer& m_container;
    FilterChips* m_chips;
    PagedListModel<InvoiceListEntry>* m_model;
};

} // namespace tallimor

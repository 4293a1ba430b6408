/*
 * Builds the invoice list from a row of status chips and a paged model, and keeps the two in step.
 * A click on a chip leads to _applyFilter, which hands the model a new reader bound to the chosen
 * status. The model reads its pages through that reader, passing the cursor to go on after and a
 * limit. Activating a row pushes that invoice's page on the router, and does nothing when
 * Router::of finds none.
 */
#include "features/invoices/invoice_list_screen.h"

#include "core/clock.h"
#include "data/repositories/billing_repository.h"
#include "features/kit/paged_list_model.h"
#include "features/kit/route_parameters.h"
#include "features/invoices/invoice_tiles.h"
#include "navigation/router.h"
#include "features/invoices/invoice_csv.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/empty_state.h"
#include "widgets/filter_chips.h"

namespace tallimor {

InvoiceListScreen::InvoiceListScreen(ProviderContainer& container, QWidget* parent)
    : ListScreen({QStringLiteral("Invoices")},
                 new EmptyState(QStringLiteral("receipt_long"), QStringLiteral("No invoices"),
                                QStringLiteral("Invoices are created automatically with each rental and sale.")),
                 parent)
    , m_container(container)
    , m_chips(new FilterChips(enumLabels<InvoiceStatus>()))
{
    setObjectName(QStringLiteral("invoiceListScreen"));
    addInvoiceCsvMenu(appBar(), container, [this] { return filter(); });
    m_chips->setObjectName(QStringLiteral("statusFilter"));
    addHeaderWidget(m_chips);
    connect(m_chips, &FilterChips::choiceClicked, this, &InvoiceListScreen::_applyFilter);

    Providers& providers = container.providers();
    m_model = new PagedListModel<InvoiceListEntry>(providers.appDatabase(), &providers.refreshTickProvider,
                                                   &BillingRepository::cursorOf, &invoiceTile, this);
    setModel(m_model);
    connect(this, &ListScreen::rowActivated, this, [this](const QString& id) {
        if (Router* router = Router::of(this))
            router->push(locationOf(QStringLiteral("/invoices/"), id));
    });
    // The model gets its first reader from this call, so it comes last, once the chips and the
    // model both exist.
    _applyFilter();
}

std::optional<InvoiceStatus> InvoiceListScreen::filter() const
{
    return choiceOf<InvoiceStatus>(m_chips->choice());
}

void InvoiceListScreen::_applyFilter()
{
    // The reader captures by value, the status included, so a page read later still uses the
    // filter chosen at this call.
    const auto repository = m_container.providers().billingRepoProvider.get();
    // Today is taken when each page is read: an invoice left unpaid turns overdue at midnight.
    m_model->setReader([repository, status = filter()](const std::optional<PageCursor>& after, int limit) {
        return repository->page(status, Clock::now().date(), after, limit);
    });
}

} // namespace tallimor

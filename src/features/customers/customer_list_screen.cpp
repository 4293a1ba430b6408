/*
 * Fills a searchable list with customers read from the repository in pages. The constructor
 * creates the model, hands it to the base class and then binds the query that feeds it, so the
 * model has to exist before either step. Each loaded customer becomes a tile through
 * customerTile(), and the base class reports a chosen row or the add button by a signal that leads
 * to a route.
 */
#include "features/customers/customer_list_screen.h"

#include "navigation/router.h"
#include "data/repositories/customer_repository.h"
#include "features/kit/list_query.h"
#include "features/kit/route_parameters.h"
#include "features/customers/customer_tiles.h"
#include "features/customers/customer_csv.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/empty_state.h"


namespace tallimor {

CustomerListScreen::CustomerListScreen(ProviderContainer& container, QWidget* parent)
    : ListScreen({QStringLiteral("Customers"), QStringLiteral("Search name, phone or email"),
                  QStringLiteral("person_add"), QStringLiteral("Add customer")},
                 // Also for a search that matches nothing: the list offers no other empty face.
                 new EmptyState(QStringLiteral("people"), QStringLiteral("No customers yet"),
                                QStringLiteral("Customers are created automatically during checkout, or you can "
                                               "add them here.")),
                 parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("customerListScreen"));
    // The menu gets a function rather than a text, so it reads the search as it stands when
    // called, not as it was at construction.
    addCustomerCsvMenu(appBar(), container, [this] { return search(); });
    Providers& providers = container.providers();
    m_model = new PagedListModel<CustomerWithBalance>(providers.appDatabase(), &providers.refreshTickProvider,
                                                      &CustomerRepository::cursorOf, &customerTile, this);
    setModel(m_model);
    connect(this, &ListScreen::rowActivated, this, &CustomerListScreen::_openCustomer);
    connect(this, &ListScreen::floatingButtonClicked, this, [this] {
        if (Router* router = Router::of(this))
            router->push(QStringLiteral("/customers/new"));
    });
    // Captured by value below, because the query function is kept and outlives this constructor.
    const auto repository = providers.customerRepoProvider.get();
    bindQueries<CustomerWithBalance>(
        this, m_model,
        {[repository](const ListQuery& query, const std::optional<PageCursor>& after, int limit) {
            return repository->page(query.search, after, limit);
        }});
}

void CustomerListScreen::_openCustomer(const QString& id)
{
    if (Router* router = Router::of(this))
        router->push(locationOf(QStringLiteral("/customers/"), id));
}

} // namespace tallimor

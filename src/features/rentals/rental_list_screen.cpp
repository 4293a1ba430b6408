/*
 * Shows rentals in four tabs over one list model and opens the pages reached from it. Changing the
 * tab keeps the model and gives it a new reader, which asks the repository for that tab's rentals
 * page by page. Clicks on a row, its action, the floating button and the app bar each become a
 * location for the router.
 */
#include "features/rentals/rental_list_screen.h"

#include "navigation/router.h"
#include "core/clock.h"
#include "data/repositories/rental_repository.h"
#include "features/kit/paged_list_model.h"
#include "features/kit/route_parameters.h"
#include "features/rentals/rental_card.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_bar.h"
#include "widgets/empty_state.h"

#include <QToolButton>

namespace tallimor {
namespace {
// In the order of the tab titles given to ListScreen below, as the tab's index is looked up here:
// index 1 is "Due soon" and must stay dueSoon.
constexpr RentalListTab kTabs[] = {RentalListTab::active, RentalListTab::dueSoon, RentalListTab::overdue,
                                   RentalListTab::completed};
} // namespace

RentalListScreen::RentalListScreen(ProviderContainer& container, QWidget* parent)
    : ListScreen({QStringLiteral("Rentals"), QString(), QStringLiteral("add"), QStringLiteral("New rental"),
                  {QStringLiteral("Active"), QStringLiteral("Due soon"), QStringLiteral("Overdue"),
                   QStringLiteral("Completed")}},
                 new EmptyState(QStringLiteral("event_repeat"), QStringLiteral("Nothing here"),
                                QStringLiteral("Rentals you create show up in these tabs.")),
                 parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("rentalListScreen"));
    Providers& providers = container.providers();
    m_model = new PagedListModel<RentalListEntry>(providers.appDatabase(), &providers.refreshTickProvider,
                                                  &RentalRepository::cursorOf, &rentalCardTile, this);
    setModel(m_model);
    connect(this, &ListScreen::tabChanged, this, &RentalListScreen::_showTab);
    connect(this, &ListScreen::rowActivated, this,
            [this](const QString& id) { _open(locationOf(QStringLiteral("/rentals/"), id)); });
    connect(this, &ListScreen::rowActionClicked, this, [this](const QString& id) {
        _open(locationOf(QStringLiteral("/rentals/"), id) + QStringLiteral("/return"));
    });
    connect(this, &ListScreen::floatingButtonClicked, this, [this] { _open(QStringLiteral("/rentals/checkout")); });
    auto* reservations =
        appBar()->addIconAction(QStringLiteral("event"), QStringLiteral("Reservations"), QStringLiteral("openReservations"));
    connect(reservations, &QToolButton::clicked, this, [this] { _open(QStringLiteral("/rentals/reservations")); });
    // Gives the model its first reader. It has to come after m_model is created, because
    // _showTab() uses it unchecked.
    _showTab(0);
}

void RentalListScreen::_showTab(int index)
{
    // The clamp keeps the lookup inside the array: -1 gives the active tab and 7 the completed
    // one.
    m_tab = kTabs[std::clamp(index, 0, int(std::size(kTabs)) - 1)];
    const auto repository = m_container.providers().rentalRepoProvider.get();
    // Today is taken when each page is read, so a list read again after midnight moves its
    // rentals to the tabs they belong to then.
    m_model->setReader([repository, tab = m_tab](const std::optional<PageCursor>& after, int limit) {
        return repository->page(tab, Clock::now().date(), after, limit);
    });
}

void RentalListScreen::_open(const QString& location)
{
    // Without a router around this screen the click does nothing.
    if (Router* router = Router::of(this))
        router->push(location);
}

} // namespace tallimor

/*
 * Lists reservations in three tabs and opens the one that is activated. Each tab has its own
 * reader, which fetches a page from the repository after a given cursor; the shared model holds
 * the entries and turns them into tiles. Rows and the add button both go through _open to the
 * router.
 */
#include "features/reservations/reservation_list_screen.h"

#include "core/clock.h"
#include "data/repositories/reservation_repository.h"
#include "features/kit/list_query.h"
#include "features/kit/route_parameters.h"
#include "features/reservations/reservation_tile.h"
#include "navigation/router.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/empty_state.h"

namespace tallimor {

ReservationListScreen::ReservationListScreen(ProviderContainer& container, QWidget* parent)
    : ListScreen({QStringLiteral("Reservations"), QString(), QStringLiteral("add"), QStringLiteral("New reservation"),
                  {QStringLiteral("Upcoming"), QStringLiteral("Pickups"), QStringLiteral("Closed")}},
                 new EmptyState(QStringLiteral("event"), QStringLiteral("No reservations"),
                                QStringLiteral("Reservations you make show up in these tabs.")),
                 parent)
{
    setObjectName(QStringLiteral("reservationListScreen"));
    Providers& providers = container.providers();
    // A row's chip depends on the day as much as its tab does: both are read together.
    m_model = new PagedListModel<ReservationListEntry>(
        providers.appDatabase(), &providers.refreshTickProvider, &ReservationRepository::cursorOf,
        [](const ReservationListEntry& entry) { return reservationTile(entry, Clock::now().date()); }, this);
    setModel(m_model);
    // The readers carry no tab name, so their order has to match the tab titles given to
    // ListScreen: Upcoming, Pickups, Closed.
    QList<QueryReader<ReservationListEntry>> readers;
    for (const ReservationListTab tab : {ReservationListTab::upcoming, ReservationListTab::pickups, ReservationListTab::closed})
        readers.append([repository = providers.reservationRepoProvider.get(), tab](
                           const ListQuery& query, const std::optional<PageCursor>& after, int limit) {
            // The day is taken from the query and not from the clock, so pages read with the same
            // query assign entries to tabs by the same day.
            return repository->page(tab, query.today, after, limit);
        });
    bindQueries(this, m_model, readers);
    connect(this, &ListScreen::rowActivated, this,
            [this](const QString& id) { _open(locationOf(QStringLiteral("/rentals/reservations/"), id)); });
    connect(this, &ListScreen::floatingButtonClicked, this,
            [this] { _open(QStringLiteral("/rentals/reservations/new")); });
}

void ReservationListScreen::_open(const QString& location)
{
    // Without a router for this widget, the click does nothing.
    if (Router* router = Router::of(this))
        router->push(location);
}

} // namespace tallimor

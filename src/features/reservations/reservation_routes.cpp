/*
 * Maps the reservation paths to their screens. Three of the entries share the editor, which the
 * two optional ids in its Opening tell apart: neither for a blank form, the reservation's id to
 * edit it, the item's id to start with that item.
 */
#include "features/reservations/reservation_routes.h"

#include "features/kit/screen_of.h"
#include "features/reservations/reservation_detail_screen.h"
#include "features/reservations/reservation_editor_screen.h"
#include "features/reservations/reservation_list_screen.h"

namespace tallimor {

AreaRoutes reservationRoutes()
{
    return {
        {QStringLiteral("/rentals/reservations"), QStringLiteral("Reservations"), kRentalsBranch,
         &screenOf<ReservationListScreen>},
        {QStringLiteral("/rentals/reservations/new"), QStringLiteral("New reservation"), kRootNavigator,
         [](ProviderContainer& container, const RouteMatch&) -> QWidget* {
             // Both ids are empty, so the editor shows its form without loading anything first.
             return new ReservationEditorScreen(container, {});
         }},
        {QStringLiteral("/rentals/reservations/:id"), QStringLiteral("Reservation"), kRentalsBranch,
         &recordScreenOf<ReservationDetailScreen>},
        {QStringLiteral("/rentals/reservations/:id/edit"), QStringLiteral("Edit reservation"), kRootNavigator,
         [](ProviderContainer& container, const RouteMatch& match) -> QWidget* {
             return new ReservationEditorScreen(container, {recordId(match), std::nullopt});
         }},
        {QStringLiteral("/inventory/:id/reserve"), QStringLiteral("New reservation"), kRootNavigator,
         [](ProviderContainer& container, const RouteMatch& match) -> QWidget* {
             // The :id in this path is an item's, not a reservation's, so it goes into the second
             // field.
             return new ReservationEditorScreen(container, {std::nullopt, recordId(match)});
         }},
    };
}

} // namespace tallimor

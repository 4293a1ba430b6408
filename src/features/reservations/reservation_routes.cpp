#include "features/reservations/reservation_routes.h"

#include "features/common/route_parameters.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/reservations/reservation_detail_screen.h"
#include "features/reservations/reservation_editor_screen.h"
#include "features/reservations/reservation_list_screen.h"

namespace tallimor {

ScreenFactories reservationScreens(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/rentals/reservations"),
         [c](const RouteMatch&) -> QWidget* { return new ReservationListScreen(*c); }},
        {QStringLiteral("/rentals/reservations/new"),
         [c](const RouteMatch&) -> QWidget* { return new ReservationEditorScreen(*c, {}); }},
        {QStringLiteral("/rentals/reservations/:id"),
         [c](const RouteMatch& match) -> QWidget* { return new ReservationDetailScreen(*c, recordId(match)); }},
        {QStringLiteral("/rentals/reservations/:id/edit"),
         [c](const RouteMatch& match) -> QWidget* {
             return new ReservationEditorScreen(*c, {recordId(match), std::nullopt});
         }},
        {QStringLiteral("/rentals/reservations/:id/checkout"),
         [c](const RouteMatch& match) -> QWidget* { return new RentalCheckoutScreen(*c, recordId(match)); }},
        {QStringLiteral("/inventory/:id/reserve"),
         [c](const RouteMatch& match) -> QWidget* {
             return new ReservationEditorScreen(*c, {std::nullopt, recordId(match)});
         }},
    };
}

} // namespace tallimor

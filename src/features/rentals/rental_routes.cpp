/*
 * Maps the four rental paths to factories that build a new screen on each call, the detail and
 * return screens taking their record id from the matched route.
 */
#include "features/rentals/rental_routes.h"

#include "features/common/route_parameters.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/rentals/rental_detail_screen.h"
#include "features/rentals/rental_list_screen.h"
#include "features/rentals/rental_return_screen.h"

namespace tallimor {

ScreenFactories rentalScreens(ProviderContainer& container)
{
    // The lambdas run after this call has returned, so each keeps its own copy of this pointer;
    // the container has to outlive the returned factories.
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/rentals"), [c](const RouteMatch&) -> QWidget* { return new RentalListScreen(*c); }},
        {QStringLiteral("/rentals/checkout"),
         [c](const RouteMatch&) -> QWidget* { return new RentalCheckoutScreen(*c); }},
        {QStringLiteral("/rentals/:id"),
         [c](const RouteMatch& match) -> QWidget* { return new RentalDetailScreen(*c, recordId(match)); }},
        {QStringLiteral("/rentals/:id/return"),
         [c](const RouteMatch& match) -> QWidget* { return new RentalReturnScreen(*c, recordId(match)); }},
    };
}

} // namespace tallimor

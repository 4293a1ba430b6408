/*
 * Lists the paths of the rentals area, each with its title, the navigator it opens in and the
 * function that makes its screen.
 */
#include "features/rentals/rental_routes.h"

#include "features/kit/screen_of.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/rentals/rental_detail_screen.h"
#include "features/rentals/rental_list_screen.h"
#include "features/rentals/rental_return_screen.h"

namespace tallimor {

AreaRoutes rentalRoutes()
{
    // Paths with ":id" use recordScreenOf, the others screenOf. The check-out screen is listed
    // both ways, with and without a reservation. The literal "/rentals/checkout" stands ahead of
    // "/rentals/:id", whose pattern it would fit too.
    return {
        {QStringLiteral("/rentals"), QStringLiteral("Rentals"), kRentalsBranch, &screenOf<RentalListScreen>},
        {QStringLiteral("/rentals/checkout"), QStringLiteral("New rental"), kRootNavigator,
         &screenOf<RentalCheckoutScreen>},
        // A reservation's pickup: the check-out filled from it.
        {QStringLiteral("/rentals/reservations/:id/checkout"), QStringLiteral("Check out reservation"),
         kRootNavigator, &recordScreenOf<RentalCheckoutScreen>},
        {QStringLiteral("/rentals/:id"), QStringLiteral("Rental"), kRentalsBranch, &recordScreenOf<RentalDetailScreen>},
        {QStringLiteral("/rentals/:id/return"), QStringLiteral("Process return"), kRootNavigator,
         &recordScreenOf<RentalReturnScreen>},
    };
}

} // namespace tallimor

#pragma once
#include "data/models/availability.h"
#include "data/models/composites.h"
#include "data/models/reservation_list_entry.h"
#include "providers/async_family.h"
#include "registry/booking_queries.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// Reservations and what is free when.
// Reached through Providers::reservations(); a screen includes only the areas it uses.
class ReservationProviders {
public:
    explicit ReservationProviders(Providers& shop);

    // Reservations: one with its lines and their availability; the booking check of a
    // form's items over its days; an item's next eight weeks; the dashboard's pickups of
    // today and the pickups at risk. Each reads on the clock's day when it loads.
    AsyncFamily<QString, std::optional<ReservationWithDetails>> reservationDetailsProvider;
    AsyncFamily<AvailabilityQuery, QList<ItemAvailability>> availabilityProvider;
    AsyncFamily<QString, ItemBookings> itemBookingsProvider;
    AsyncProvider<QList<ReservationListEntry>> pickupsTodayProvider;
    AsyncProvider<QList<ReservationListEntry>> atRiskProvider;
};

} // namespace tallimor

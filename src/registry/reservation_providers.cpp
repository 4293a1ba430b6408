/*
 * Turns reservation questions into repository calls that the shop's onDatabase runs. Every
 * provider gets the shop's refresh tick and a loader holding the shop by reference, so the shop
 * must outlive them. Keys are copied into the inner query, and where a day is needed it is read
 * there, not when the provider is built.
 */
#include "registry/reservation_providers.h"

#include "registry/providers.h"
#include "data/repositories/reservation_repository.h"
#include "core/clock.h"

#include <algorithm>

namespace tallimor {

namespace {

// The dashboard lists show a few; the rest are one tap away on the reservations list.
constexpr int kDashboardPickups = 50;

} // namespace

ReservationProviders::ReservationProviders(Providers& shop)
    : reservationDetailsProvider(shop.refreshTickProvider, [&shop](const QString& id) {
          return shop.onDatabase(shop.reservationRepoProvider, [id](ReservationRepository& repo) { return repo.details(id); });
      }),
      availabilityProvider(shop.refreshTickProvider, [&shop](const AvailabilityQuery& query) {
          return shop.onDatabase(shop.reservationRepoProvider, [query](ReservationRepository& repo) {
              // A query with no items is answered with an empty list, without asking the
              // repository.
              if (query.itemIds.isEmpty())
                  return QList<ItemAvailability>();
              return repo.availability(query.itemIds, query.stretch, query.excludeReservation, Clock::now().date());
          });
      }),
      itemBookingsProvider(shop.refreshTickProvider, [&shop](const QString& itemId) {
          return shop.onDatabase(shop.reservationRepoProvider, [itemId](ReservationRepository& repo) {
              // Read once, so the strip and the holds start on the same day even if midnight
              // passes between the two queries.
              const QDate today = Clock::now().date();
              ItemBookings bookings{repo.itemDays(itemId, today, today, kBookingStripDays), {}};
              // The last day counts too, hence the minus one: a strip of 7 days from the 1st ends
              // on the 7th.
              const QList<ItemAvailability> held = repo.availability(
                  QStringList{itemId}, DayStretch{today, today.addDays(kBookingStripDays - 1)}, std::nullopt, today);
              if (!held.isEmpty())
                  bookings.holds = held.first().clashes + held.first().touches;
              // Clashes and touches were joined end to end, so they still need one common order;
              // holds that start on the same day come in no particular order.
              std::sort(bookings.holds.begin(), bookings.holds.end(),
                        [](const Hold& a, const Hold& b) { return a.firstDay < b.firstDay; });
              return bookings;
          });
      }),
      pickupsTodayProvider(shop.refreshTickProvider, [&shop] {
          return shop.onDatabase(shop.reservationRepoProvider, [](ReservationRepository& repo) {
              return repo.page(ReservationListTab::pickups, Clock::now().date(), std::nullopt, kDashboardPickups);
          });
      }),
      atRiskProvider(shop.refreshTickProvider, [&shop] {
          return shop.onDatabase(shop.reservationRepoProvider,
                            [](ReservationRepository& repo) { return repo.atRisk(Clock::now().date()); });
      })
{
}

} // namespace tallimor

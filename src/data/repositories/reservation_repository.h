#pragma once
#include "data/models/availability.h"
#include "data/models/composites.h"
#include "data/models/inventory_item.h"
#include "data/models/page_cursor.h"
#include "data/models/reservation.h"
#include "data/models/reservation_item.h"
#include "data/models/reservation_list_entry.h"
#include "data/repositories/reservation_requests.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tallimor {

class AppDatabase;

// The only writer of reservations and reservation_items (the rental repository marks one
// picked up as part of its check-out). Every save runs the booking check inside its own
// transaction. Synchronous: call it on the database thread (AppDatabase::run).
class ReservationRepository {
public:
    explicit ReservationRepository(AppDatabase& database) : m_db(database) {}

    // Refused with RefusedChange: "The pickup day cannot be in the past.", "The return day
    // cannot be before the pickup day.", "Add at least one item.", "<item> has been sold.
    // Remove it from the reservation.", "<item> has only <n> unit(s)."; a shortage throws
    // ShortageRefused unless allowShortage, which saves it marked overbooked. Nothing is
    // written when refused.
    Reservation create(const ReservationRequest& request, bool allowShortage = false) const;
    // As create, without the reservation's own hold; "This reservation is no longer
    // active." unless it is still reserved. Its lines are replaced by the request's.
    Reservation update(const QString& reservationId, const ReservationRequest& request,
                       bool allowShortage = false) const;
    // "This reservation is no longer active." unless it is still reserved. An unknown id is
    // no error.
    void cancel(const QString& reservationId) const;

    // The lines' availability is for the reservation's days without its own hold, as it
    // stands on the clock's day.
    std::optional<ReservationWithDetails> details(const QString& reservationId) const;
    // A keyset page of a tab as it stands on `today`: Upcoming and Pickups by pickup day then
    // id ascending, Closed descending.
    QList<ReservationListEntry> page(ReservationListTab tab, const QDate& today,
                                     const std::optional<PageCursor>& after, int limit) const;
    static PageCursor cursorOf(const ReservationListEntry& entry) { return entry.cursor; }
    // The reservations still reserved whose pickup is today, tomorrow or late and one of
    // whose items is out on an overdue rental, in repair or sold; pickup day first.
    QList<ReservationListEntry> atRisk(const QDate& today) const;

    // The booking check for display. With no items named, only the items someone holds
    // (see booking::check); any other item is wholly free: availabilityOf gives its entry.
    QList<ItemAvailability> availability(const std::optional<QStringList>& itemIds, const DayStretch& stretch,
                                         const std::optional<QString>& excludeReservation,
                                         const QDate& today) const;
    static ItemAvailability availabilityOf(const InventoryItem& item, const DayStretch& stretch);
    // The item's strip: `count` days from `firstDay`.
    QList<ItemDay> itemDays(const QString& itemId, const QDate& firstDay, const QDate& today,
                            int count = 56) const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor

/*
 * Describes the reservations table and works out where a booking stands on a given day. The stored
 * status decides first; only for one still reserved are its two days compared with the day asked
 * about. The stage is computed on each call and not stored, so the same row can answer differently
 * tomorrow.
 */
#include "data/models/reservation.h"

#include "core/clock.h"
#include "data/models/record_table.h"

#include <algorithm>
#include <array>

namespace tallimor {

namespace {

// Days as "YYYY-MM-DD": fixed width, so they compare as text, and no daylight-saving hour.
// The references have no cascade: an item or customer a booking names cannot be deleted, so
// no booking is ever lost without a word.
using R = Reservation;
constexpr std::array kFields{
    column<&R::id>("id", Key),
    column<&R::customerId>("customer_id").refersTo("customers"),
    column<&R::status>("status"),
    column<&R::firstDay>("first_day", Needed),
    column<&R::lastDay>("last_day", Needed),
    column<&R::rentalId>("rental_id").refersTo("rentals"),
    column<&R::overbooked>("overbooked"),
    column<&R::notes>("notes"),
    column<&R::createdAt>("created_at"),
    column<&R::updatedAt>("updated_at"),
};
// Passed to the table along with the columns; a booking that starts and ends on the same day
// satisfies it.
constexpr std::array kChecks{"last_day >= first_day"};

} // namespace

TALLIMOR_STORED_RECORD(Reservation, "reservations", kFields, kChecks)

QString label(ReservationStage value)
{
    switch (value) {
    case ReservationStage::upcoming:
        return QStringLiteral("Reserved");
    case ReservationStage::pickupToday:
        return QStringLiteral("Pickup today");
    case ReservationStage::pickupLate:
        return QStringLiteral("Pickup late");
    case ReservationStage::missed:
        return QStringLiteral("Missed");
    case ReservationStage::pickedUp:
        return QStringLiteral("Picked up");
    case ReservationStage::cancelled:
        return QStringLiteral("Cancelled");
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return QStringLiteral("Reserved");
}

qint64 Reservation::days() const
{
    // A same-day booking spans 0 days and is raised to 1; 3 May to 6 May gives 3.
    return std::max<qint64>(1, firstDay.daysTo(lastDay));
}

ReservationStage Reservation::stageOn(const QDate& today) const
{
    switch (status) {
    case ReservationStatus::pickedUp:
        return ReservationStage::pickedUp;
    case ReservationStatus::cancelled:
        return ReservationStage::cancelled;
    case ReservationStatus::reserved:
        break;
    }
    // The missed test must precede the last line, which would call a past booking late. For 3 to 5
    // May: upcoming on the 2nd, pickup today on the 3rd, late on the 4th and 5th, missed from the
    // 6th.
    if (lastDay < today)
        return ReservationStage::missed;
    if (firstDay > today)
        return ReservationStage::upcoming;
    return firstDay == today ? ReservationStage::pickupToday : ReservationStage::pickupLate;
}

ReservationStage Reservation::stage() const
{
    return stageOn(Clock::now().date());
}

bool Reservation::holdsOn(const QDate& today) const
{
    // The return day itself still holds the items. This is the exact opposite of the missed test
    // in stageOn, so the two must change together.
    return status == ReservationStatus::reserved && lastDay >= today;
}

} // namespace tallimor

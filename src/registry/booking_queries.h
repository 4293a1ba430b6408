#pragma once
#include "data/models/availability.h"

#include <QHashFunctions>
#include <QStringList>
#include <optional>

namespace tallimor {

// What a form asks of the booking check for display: its items over its days, without the
// reservation being edited. Equal questions share one provider entry.
struct AvailabilityQuery {
    QStringList itemIds;
    DayStretch stretch;
    std::optional<QString> excludeReservation;

    bool operator==(const AvailabilityQuery&) const = default;
};

inline size_t qHash(const AvailabilityQuery& query, size_t seed = 0)
{
    return qHashMulti(seed, query.itemIds, query.stretch.first, query.stretch.last,
                      query.excludeReservation.value_or(QString()));
}

// An item's next eight weeks: the state of each day and the holds on them, earliest first.
struct ItemBookings {
    QList<ItemDay> days;
    QList<Hold> holds;
};

// The days the item page's strip shows.
inline constexpr int kBookingStripDays = 56;

} // namespace tallimor

#pragma once
// What is free of an item over some days, and who holds the rest. Built by one rule for
// every screen and every write (the booking check); never stored.
#include "data/models/enums.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tallimor {

// Whole days, first to last, both included. A stretch of several days runs from midday of
// its first day to midday of its last; a stretch of one day takes the whole day.
struct DayStretch {
    QDate first;
    QDate last;

    bool operator==(const DayStretch&) const = default;
};

enum class HoldSource { reservation, rental };

// Units of an item held by a reservation still reserved or by an active rental.
struct Hold {
    HoldSource source = HoldSource::reservation;
    QString holderId;     // the reservation's or the rental's id
    QString itemId;
    qint64 quantity = 1;
    QDate firstDay;
    // A rental's is its due day, or today while it is overdue: it is treated as back today.
    QDate lastDay;
    QDate dueDay;         // a rental's stored due day; a reservation's return day
    QString customerName; // "Unknown" when the customer row or its name is missing
    bool overdue = false; // a rental still out after its due day

    bool operator==(const Hold&) const = default;
};

enum class AvailabilityWarning {
    sold,         // "<item> has been sold"
    inRepair,     // status Unavailable / repair now
    forSale,      // offered for sale now
    stillOutOverdue, // a unit is out on a rental past its due day
};

// One item over one stretch.
struct ItemAvailability {
    QString itemId;
    QString itemName;
    ItemStatus status = ItemStatus::available;
    qint64 units = 1;   // the item's quantity, at least 1
    // Units minus the most held at any moment of the stretch (the peak, not the sum of the
    // holds), never below 0.
    qint64 free = 1;
    // The first day of the stretch on which the most is held (the first day when nothing is).
    QDate tightestDay;
    // Units out on active rentals now, whatever their days: what a check-out cannot override.
    qint64 outNow = 0;
    QList<Hold> clashes;  // holds overlapping the stretch, earliest first
    // Holds that end exactly where the stretch begins or begin where it ends ("Back the
    // same day"), earliest first.
    QList<Hold> touches;
    QList<AvailabilityWarning> warnings;
    // The due day of the earliest overdue rental holding a unit, with stillOutOverdue.
    std::optional<QDate> overdueSince;

    qint64 freeNow() const { return outNow >= units ? 0 : units - outNow; }
    bool enoughFor(qint64 quantity) const { return free >= quantity; }
    bool has(AvailabilityWarning warning) const { return warnings.contains(warning); }

    bool operator==(const ItemAvailability&) const = default;
};

// One day of an item's strip.
struct ItemDay {
    QDate day;
    qint64 units = 1;
    qint64 free = 1;               // units minus the most held that day, never below 0
    qint64 heldByRentals = 0;      // the most held by active rentals that day
    qint64 heldByReservations = 0; // the most held by reservations that day

    bool operator==(const ItemDay&) const = default;
};

} // namespace tallimor

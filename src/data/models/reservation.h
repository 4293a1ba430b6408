#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"
#include <QDate>
#include <optional>
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// Where a reservation stands on a given day: the stored status, and for one still
// reserved, whether its pickup is ahead, today, late or missed (its return day has passed).
enum class ReservationStage { upcoming, pickupToday, pickupLate, missed, pickedUp, cancelled };
// "Reserved", "Pickup today", "Pickup late", "Missed", "Picked up", "Cancelled".
QString label(ReservationStage value);

// A row of reservations: items held for whole days, from the pickup day to the return day.
struct Reservation {
    QString id;
    QString customerId;
    ReservationStatus status = ReservationStatus::reserved;
    QDate firstDay; // pickup day
    QDate lastDay;  // return day, never before the pickup day
    std::optional<QString> rentalId; // the rental made at pickup
    bool overbooked = false;         // saved although not enough was free
    QString notes;
    LocalDateTime createdAt;
    LocalDateTime updatedAt;

    // Its columns, each described once (reservation.cpp).
    static const RecordTable<Reservation>& table();
    static Reservation fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static Reservation fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    // The days billed at pickup: whole days from pickup to return, at least 1 (Sat–Mon is 2).
    qint64 days() const;
    ReservationStage stageOn(const QDate& today) const;
    // stageOn the clock's day.
    ReservationStage stage() const;
    // Still reserved and not missed: its items are held for it.
    bool holdsOn(const QDate& today) const;

    bool operator==(const Reservation&) const = default;
};

} // namespace tallimor

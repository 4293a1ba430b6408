#pragma once
// What the reservation list and the dashboard read about reservations picked up soon.
#include "data/executor.h"
#include "data/models/reservation.h"
#include "data/models/reservation_list_entry.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace tallimor::reservation_steps {

std::optional<Reservation> find(Executor& db, const QString& reservationId);

// Picked up now, by the rental made for it.
void markPickedUp(Executor& txn, const QString& reservationId, const QString& rentalId);

// Still reserved, and its pickup is today, tomorrow or late.
bool pickedUpSoon(const Reservation& reservation, const QDate& today);

// For each of the reservations, its first line whose item is out on an overdue rental, in
// repair or sold; reservations with none are left out. One read for all of them.
QHash<QString, ReservationRisk> risksOf(Executor& db, const QStringList& reservationIds, const QDate& today);

} // namespace tallimor::reservation_steps

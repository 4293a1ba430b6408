#include "data/repositories/reservation_steps.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/repositories/repository_support.h"

namespace tallimor::reservation_steps {

std::optional<Reservation> find(Executor& db, const QString& reservationId)
{
    return repo::byId<Reservation>(db, QStringLiteral("reservations"), reservationId);
}

void markPickedUp(Executor& txn, const QString& reservationId, const QString& rentalId)
{
    txn.update(QStringLiteral("reservations"),
               {{QStringLiteral("status"), name(ReservationStatus::pickedUp)},
                {QStringLiteral("rental_id"), rentalId},
                {QStringLiteral("updated_at"), dates::toIso(Clock::now())}},
               QStringLiteral("id = ?"), {reservationId});
}

bool pickedUpSoon(const Reservation& reservation, const QDate& today)
{
    return reservation.holdsOn(today) && reservation.firstDay <= today.addDays(1);
}

QHash<QString, ReservationRisk> risksOf(Executor& db, const QStringList& reservationIds, const QDate& today)
{
    QHash<QString, ReservationRisk> risks;
    if (reservationIds.isEmpty())
        return risks;
    QVariantList args{today.toString(Qt::ISODate)};
    QStringList marks;
    for (const QString& id : reservationIds) {
        marks << QStringLiteral("?");
        args << id;
    }
    // Lines in the order they were entered, each with its item's status and the earliest due
    // day of an overdue rental still holding it. The overdue rentals are found once (a text
    // before today's date is so by its first ten characters too), so an item's past rentals
    // are matched against them instead of each being read.
    const QString sql = QStringLiteral(
        "SELECT li.reservation_id, li.item_name, i.status, "
        "(SELECT min(substr(r.due_date, 1, 10)) FROM rental_items ri JOIN rentals r ON r.id = ri.rental_id "
        " WHERE ri.item_id = li.item_id "
        " AND ri.rental_id IN (SELECT id FROM rentals WHERE status = 'active' AND due_date < ?1) "
        " AND r.status = 'active' AND substr(r.due_date, 1, 10) < ?1) AS overdue_due "
        "FROM reservation_items li LEFT JOIN inventory_items i ON i.id = li.item_id "
        "WHERE li.reservation_id IN (%1) ORDER BY li.rowid").arg(marks.join(QStringLiteral(", ")));
    db.forEachResult(sql, args, [&](const ResultRow& row) {
        const QString id = row.text(0);
        if (risks.contains(id))
            return;
        ReservationRisk risk;
        risk.itemName = row.text(1);
        const ItemStatus status = enumFromName<ItemStatus>(row.utf8(2));
        if (row.kind(3) == ResultRow::Kind::Text) {
            risk.kind = ReservationRisk::Kind::stillOut;
            risk.dueDay = QDate::fromString(row.text(3), Qt::ISODate);
        } else if (row.kind(2) == ResultRow::Kind::Text && status == ItemStatus::unavailable) {
            risk.kind = ReservationRisk::Kind::inRepair;
        } else if (row.kind(2) == ResultRow::Kind::Text && status == ItemStatus::sold) {
            risk.kind = ReservationRisk::Kind::sold;
        } else {
            return;
        }
        risks.insert(id, risk);
    });
    return risks;
}

} // namespace tallimor::reservation_steps

#include "data/models/reservation.h"

#include "core/clock.h"
#include "data/models/row_reader.h"

#include <algorithm>
#include <array>

namespace tallimor {

namespace {

namespace col {
enum Column { Id, CustomerId, Status, FirstDay, LastDay, RentalId, Overbooked, Notes, CreatedAt, UpdatedAt,
    ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("customer_id"),
    QLatin1String("status"),
    QLatin1String("first_day"),
    QLatin1String("last_day"),
    QLatin1String("rental_id"),
    QLatin1String("overbooked"),
    QLatin1String("notes"),
    QLatin1String("created_at"),
    QLatin1String("updated_at"),
};

// Days are stored as "YYYY-MM-DD"; anything else cannot say which days are held.
QDate requiredDay(const ResultRow& row, Column column)
{
    const QString text = read::requiredText(row, column);
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid())
        throw RecordError(QStringLiteral("The column %1 is not a day.").arg(QString::fromLatin1(column.name)));
    return day;
}

} // namespace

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
    return QStringLiteral("Reserved");
}

Reservation Reservation::fromMap(const Row& row)
{
    return readRecord<Reservation>(row);
}

std::span<const QLatin1String> Reservation::columns()
{
    return kColumns;
}

Reservation Reservation::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    Reservation r;
    r.id = read::requiredText(row, at[col::Id]);
    r.customerId = read::requiredText(row, at[col::CustomerId]);
    r.status = read::member<ReservationStatus>(row, at[col::Status]);
    r.firstDay = requiredDay(row, at[col::FirstDay]);
    r.lastDay = requiredDay(row, at[col::LastDay]);
    r.rentalId = read::optionalText(row, at[col::RentalId]);
    r.overbooked = read::flag(row, at[col::Overbooked]);
    r.notes = read::text(row, at[col::Notes]);
    r.createdAt = read::timestamp(row, at[col::CreatedAt]);
    r.updatedAt = read::timestamp(row, at[col::UpdatedAt]);
    return r;
}

Row Reservation::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("first_day"), firstDay.toString(Qt::ISODate)},
        {QStringLiteral("last_day"), lastDay.toString(Qt::ISODate)},
        {QStringLiteral("rental_id"), write::text(rentalId)},
        {QStringLiteral("overbooked"), write::flag(overbooked)},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
        {QStringLiteral("updated_at"), write::date(updatedAt)},
    };
}

qint64 Reservation::days() const
{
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
    return status == ReservationStatus::reserved && lastDay >= today;
}

} // namespace tallimor

#include "data/models/reservation_item.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

namespace col {
enum Column { Id, ReservationId, ItemId, ItemName, Quantity, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("reservation_id"),
    QLatin1String("item_id"),
    QLatin1String("item_name"),
    QLatin1String("quantity"),
};

} // namespace

ReservationItem ReservationItem::fromMap(const Row& row)
{
    return readRecord<ReservationItem>(row);
}

std::span<const QLatin1String> ReservationItem::columns()
{
    return kColumns;
}

ReservationItem ReservationItem::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    ReservationItem i;
    i.id = read::requiredText(row, at[col::Id]);
    i.reservationId = read::requiredText(row, at[col::ReservationId]);
    i.itemId = read::requiredText(row, at[col::ItemId]);
    i.itemName = read::text(row, at[col::ItemName]);
    i.quantity = read::integer(row, at[col::Quantity], 1);
    return i;
}

Row ReservationItem::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("reservation_id"), reservationId},
        {QStringLiteral("item_id"), itemId},
        {QStringLiteral("item_name"), itemName},
        {QStringLiteral("quantity"), quantity},
    };
}

} // namespace tallimor

/*
 * Reads inventory items from rows and turns them back into hashes for storing. As with the other
 * records, a hash and a listing share fromRow, which looks up each column by its enum number.
 * Money is held as whole cents, and the two enum fields travel as their stored names, so an item's
 * status and rate unit depend on the tables behind name(). An item with a new update time is made
 * as a copy, leaving the source as it was.
 */
#include "data/models/inventory_item.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
// The namespace keeps these numbers apart from the types: col::RateUnit is column 7, while plain
// RateUnit is the enum of units.
enum Column { Id, Name, Sku, Category, PhotoPath, Quantity, RentalRateCents, RateUnit, SalePriceCents,
    DepositCents, Condition, Status, Location, Notes, CreatedAt, UpdatedAt, ColumnCount };
}
// Entry 7 must be "rate_unit" to match the enum, and so on down the list; the compiler checks the
// length against ColumnCount but not the order.
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("name"),
    QLatin1String("sku"),
    QLatin1String("category"),
    QLatin1String("photo_path"),
    QLatin1String("quantity"),
    QLatin1String("rental_rate_cents"),
    QLatin1String("rate_unit"),
    QLatin1String("sale_price_cents"),
    QLatin1String("deposit_cents"),
    QLatin1String("condition"),
    QLatin1String("status"),
    QLatin1String("location"),
    QLatin1String("notes"),
    QLatin1String("created_at"),
    QLatin1String("updated_at"),
};

} // namespace

InventoryItem InventoryItem::fromMap(const Row& row)
{
    return readRecord<InventoryItem>(row);
}

std::span<const QLatin1String> InventoryItem::columns()
{
    return kColumns;
}

// The position look-up happened before this call, so nothing here searches by name, and a row
// costs one indexed read per field.
InventoryItem InventoryItem::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    InventoryItem item;
    item.id = read::requiredText(row, at[col::Id]);
    item.name = read::text(row, at[col::Name]);
    item.sku = read::text(row, at[col::Sku]);
    item.category = read::text(row, at[col::Category]);
    item.photoPath = read::text(row, at[col::PhotoPath]);
    item.quantity = read::integer(row, at[col::Quantity], 1);
    item.rentalRateCents = read::integer(row, at[col::RentalRateCents], 0);
    // The template argument picks the enum whose names are matched; it must be the type of the
    // field, here and for the status below.
    item.rateUnit = read::member<RateUnit>(row, at[col::RateUnit]);
    item.salePriceCents = read::integer(row, at[col::SalePriceCents], 0);
    item.depositCents = read::integer(row, at[col::DepositCents], 0);
    // "Good" is passed as this column's own default, unlike the other texts, which pass none.
    item.condition = read::text(row, at[col::Condition], QStringLiteral("Good"));
    item.status = read::member<ItemStatus>(row, at[col::Status]);
    item.location = read::text(row, at[col::Location]);
    item.notes = read::text(row, at[col::Notes]);
    item.createdAt = read::timestamp(row, at[col::CreatedAt]);
    item.updatedAt = read::timestamp(row, at[col::UpdatedAt]);
    return item;
}

Row InventoryItem::toMap() const
{
    // Inside this member function a bare name would mean the item's name field, which hides the
    // free function, so the calls for rate_unit and status are qualified with tallimor::.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("sku"), sku},
        {QStringLiteral("category"), category},
        {QStringLiteral("photo_path"), photoPath},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("rental_rate_cents"), rentalRateCents},
        {QStringLiteral("rate_unit"), tallimor::name(rateUnit)},
        {QStringLiteral("sale_price_cents"), salePriceCents},
        {QStringLiteral("deposit_cents"), depositCents},
        {QStringLiteral("condition"), condition},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("location"), location},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
        {QStringLiteral("updated_at"), write::date(updatedAt)},
    };
}

// The time comes from the caller, so this method reads no clock; createdAt and the remaining
// fields are kept as they are.
InventoryItem InventoryItem::copyWith(const QDateTime& newUpdatedAt) const
{
    InventoryItem copy = *this;
    copy.updatedAt = newUpdatedAt;
    return copy;
}

} // namespace tallimor

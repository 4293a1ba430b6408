/*
 * Converts customers between rows and records. A hash passes through readRecord and a listing
 * through its own reader, and both end in fromRow, so the two read a customer alike. The enum,
 * kColumns, fromRow and toMap each name the columns and must be kept in step.
 */
#include "data/models/customer.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, Name, BusinessName, Phone, Email, Address, Notes, CreatedAt, ColumnCount };
}
// Sized by ColumnCount, here 8; the order must match the enum, or values land in the wrong fields.
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("name"),
    QLatin1String("business_name"),
    QLatin1String("phone"),
    QLatin1String("email"),
    QLatin1String("address"),
    QLatin1String("notes"),
    QLatin1String("created_at"),
};

} // namespace

Customer Customer::fromMap(const Row& row)
{
    return readRecord<Customer>(row);
}

std::span<const QLatin1String> Customer::columns()
{
    return kColumns;
}

// Positions come from names, not from the order of the result, so a statement may select these
// columns in any order.
Customer Customer::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    Customer c;
    c.id = read::requiredText(row, at[col::Id]);
    c.name = read::text(row, at[col::Name]);
    c.businessName = read::text(row, at[col::BusinessName]);
    c.phone = read::text(row, at[col::Phone]);
    c.email = read::text(row, at[col::Email]);
    c.address = read::text(row, at[col::Address]);
    c.notes = read::text(row, at[col::Notes]);
    c.createdAt = read::timestamp(row, at[col::CreatedAt]);
    return c;
}

Row Customer::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("business_name"), businessName},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), email},
        {QStringLiteral("address"), address},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
    };
}

} // namespace tallimor

#include "data/models/customer.h"

#include "data/models/row_reader.h"

namespace tallimor {

Customer Customer::fromMap(const Row& row)
{
    Customer c;
    c.id = read::requiredText(row, QStringLiteral("id"));
    c.name = read::text(row, QStringLiteral("name"));
    c.businessName = read::text(row, QStringLiteral("business_name"));
    c.phone = read::text(row, QStringLiteral("phone"));
    c.email = read::text(row, QStringLiteral("email"));
    c.address = read::text(row, QStringLiteral("address"));
    c.notes = read::text(row, QStringLiteral("notes"));
    c.createdAt = read::timestamp(row, QStringLiteral("created_at"));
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

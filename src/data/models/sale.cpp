#include "data/models/sale.h"

#include "data/models/row_reader.h"

namespace tallimor {

Sale Sale::fromMap(const Row& row)
{
    Sale s;
    s.id = read::requiredText(row, QStringLiteral("id"));
    s.customerId = read::requiredText(row, QStringLiteral("customer_id"));
    s.invoiceId = read::optionalText(row, QStringLiteral("invoice_id"));
    s.status = enumFromName<SaleStatus>(read::text(row, QStringLiteral("status")));
    s.saleDate = read::requiredDate(row, QStringLiteral("sale_date"));
    s.notes = read::text(row, QStringLiteral("notes"));
    s.createdAt = read::timestamp(row, QStringLiteral("created_at"));
    return s;
}

Row Sale::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("invoice_id"), write::text(invoiceId)},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("sale_date"), write::date(saleDate)},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
    };
}

} // namespace tallimor

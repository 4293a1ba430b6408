#include "data/models/invoice_line.h"

#include "data/models/row_reader.h"

namespace tallimor {

InvoiceLine InvoiceLine::fromMap(const Row& row)
{
    InvoiceLine l;
    l.id = read::requiredText(row, QStringLiteral("id"));
    l.invoiceId = read::requiredText(row, QStringLiteral("invoice_id"));
    l.description = read::text(row, QStringLiteral("description"));
    l.quantity = read::integer(row, QStringLiteral("quantity"), 1);
    l.unitPriceCents = read::integer(row, QStringLiteral("unit_price_cents"), 0);
    l.kind = read::text(row, QStringLiteral("kind"), QStringLiteral("rental"));
    return l;
}

Row InvoiceLine::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("invoice_id"), invoiceId},
        {QStringLiteral("description"), description},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unit_price_cents"), unitPriceCents},
        {QStringLiteral("kind"), kind},
    };
}

} // namespace tallimor

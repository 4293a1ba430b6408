#include "data/models/payment.h"

#include "data/models/row_reader.h"

namespace tallimor {

Payment Payment::fromMap(const Row& row)
{
    Payment p;
    p.id = read::requiredText(row, QStringLiteral("id"));
    p.invoiceId = read::requiredText(row, QStringLiteral("invoice_id"));
    p.amountCents = read::integer(row, QStringLiteral("amount_cents"), 0);
    p.method = enumFromName<PaymentMethod>(read::text(row, QStringLiteral("method")));
    p.reference = read::text(row, QStringLiteral("reference"));
    p.note = read::text(row, QStringLiteral("note"));
    p.paidAt = read::timestamp(row, QStringLiteral("paid_at"));
    p.isRefund = read::flag(row, QStringLiteral("is_refund"));
    return p;
}

Row Payment::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("invoice_id"), invoiceId},
        {QStringLiteral("amount_cents"), amountCents},
        {QStringLiteral("method"), tallimor::name(method)},
        {QStringLiteral("reference"), reference},
        {QStringLiteral("note"), note},
        {QStringLiteral("paid_at"), write::date(paidAt)},
        {QStringLiteral("is_refund"), write::flag(isRefund)},
    };
}

} // namespace tallimor

/*
 * Converts rows of payments to Payment values and back; the amount and the refund flag travel as
 * separate columns, so neither direction of conversion changes a sign.
 */
#include "data/models/payment.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, InvoiceId, AmountCents, Method, Reference, Note, PaidAt, IsRefund, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("invoice_id"),
    QLatin1String("amount_cents"),
    QLatin1String("method"),
    QLatin1String("reference"),
    QLatin1String("note"),
    QLatin1String("paid_at"),
    QLatin1String("is_refund"),
};

} // namespace

Payment Payment::fromMap(const Row& row)
{
    return readRecord<Payment>(row);
}

std::span<const QLatin1String> Payment::columns()
{
    return kColumns;
}

// Throws RecordError only for the two ids; a bad amount reads as 0.
Payment Payment::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    Payment p;
    p.id = read::requiredText(row, at[col::Id]);
    p.invoiceId = read::requiredText(row, at[col::InvoiceId]);
    p.amountCents = read::integer(row, at[col::AmountCents], 0);
    p.method = read::member<PaymentMethod>(row, at[col::Method]);
    p.reference = read::text(row, at[col::Reference]);
    p.note = read::text(row, at[col::Note]);
    // An unreadable paid_at turns into the moment of reading, which would place the payment at
    // today's date.
    p.paidAt = read::timestamp(row, at[col::PaidAt]);
    // Only the integer 1 means refund; NULL, text or any other number reads as an ordinary
    // payment.
    p.isRefund = read::flag(row, at[col::IsRefund]);
    return p;
}

Row Payment::toMap() const
{
    // The enum is written by name and the flag as 0 or 1, the forms that fromRow expects.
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

#include "data/models/invoice.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/models/row_reader.h"

#include <algorithm>

namespace tallimor {

Invoice Invoice::fromMap(const Row& row)
{
    Invoice i;
    i.id = read::requiredText(row, QStringLiteral("id"));
    i.number = read::text(row, QStringLiteral("number"));
    i.customerId = read::requiredText(row, QStringLiteral("customer_id"));
    i.source = enumFromName<InvoiceSource>(read::text(row, QStringLiteral("source")));
    i.sourceId = read::optionalText(row, QStringLiteral("source_id"));
    i.status = enumFromName<InvoiceStatus>(read::text(row, QStringLiteral("status")));
    i.issueDate = read::requiredDate(row, QStringLiteral("issue_date"));
    i.dueDate = read::requiredDate(row, QStringLiteral("due_date"));
    i.subtotalCents = read::integer(row, QStringLiteral("subtotal_cents"), 0);
    i.discountCents = read::integer(row, QStringLiteral("discount_cents"), 0);
    i.taxCents = read::integer(row, QStringLiteral("tax_cents"), 0);
    i.feesCents = read::integer(row, QStringLiteral("fees_cents"), 0);
    i.totalCents = read::integer(row, QStringLiteral("total_cents"), 0);
    i.paidCents = read::integer(row, QStringLiteral("paid_cents"), 0);
    i.notes = read::text(row, QStringLiteral("notes"));
    i.createdAt = read::timestamp(row, QStringLiteral("created_at"));
    return i;
}

Row Invoice::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("number"), number},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("source"), tallimor::name(source)},
        {QStringLiteral("source_id"), write::text(sourceId)},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("issue_date"), write::date(issueDate)},
        {QStringLiteral("due_date"), write::date(dueDate)},
        {QStringLiteral("subtotal_cents"), subtotalCents},
        {QStringLiteral("discount_cents"), discountCents},
        {QStringLiteral("tax_cents"), taxCents},
        {QStringLiteral("fees_cents"), feesCents},
        {QStringLiteral("total_cents"), totalCents},
        {QStringLiteral("paid_cents"), paidCents},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
    };
}

Invoice Invoice::copyWith(const Changes& changes) const
{
    Invoice copy = *this;
    copy.status = changes.status.value_or(status);
    copy.subtotalCents = changes.subtotalCents.value_or(subtotalCents);
    copy.taxCents = changes.taxCents.value_or(taxCents);
    copy.feesCents = changes.feesCents.value_or(feesCents);
    copy.totalCents = changes.totalCents.value_or(totalCents);
    copy.paidCents = changes.paidCents.value_or(paidCents);
    return copy;
}

InvoiceStatus Invoice::deriveStatus() const
{
    if (status == InvoiceStatus::refunded)
        return InvoiceStatus::refunded;
    if (totalCents > 0 && paidCents >= totalCents)
        return InvoiceStatus::paid;
    if (paidCents > 0)
        return InvoiceStatus::partial;
    if (Clock::now() > dates::endOfDay(dueDate))
        return InvoiceStatus::overdue;
    return status == InvoiceStatus::draft ? InvoiceStatus::draft : InvoiceStatus::sent;
}

qint64 Invoice::balanceCents() const
{
    constexpr qint64 upper = qint64(1) << 62;
    return std::clamp<qint64>(totalCents - paidCents, 0, upper);
}

} // namespace tallimor

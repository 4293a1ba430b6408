#include "data/models/invoice.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/models/row_reader.h"

#include <algorithm>
#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, Number, CustomerId, Source, SourceId, Status, IssueDate, DueDate, SubtotalCents,
    DiscountCents, TaxCents, FeesCents, TotalCents, PaidCents, Notes, CreatedAt, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("number"),
    QLatin1String("customer_id"),
    QLatin1String("source"),
    QLatin1String("source_id"),
    QLatin1String("status"),
    QLatin1String("issue_date"),
    QLatin1String("due_date"),
    QLatin1String("subtotal_cents"),
    QLatin1String("discount_cents"),
    QLatin1String("tax_cents"),
    QLatin1String("fees_cents"),
    QLatin1String("total_cents"),
    QLatin1String("paid_cents"),
    QLatin1String("notes"),
    QLatin1String("created_at"),
};

} // namespace

Invoice Invoice::fromMap(const Row& row)
{
    return readRecord<Invoice>(row);
}

std::span<const QLatin1String> Invoice::columns()
{
    return kColumns;
}

Invoice Invoice::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    Invoice i;
    i.id = read::requiredText(row, at[col::Id]);
    i.number = read::text(row, at[col::Number]);
    i.customerId = read::requiredText(row, at[col::CustomerId]);
    i.source = read::member<InvoiceSource>(row, at[col::Source]);
    i.sourceId = read::optionalText(row, at[col::SourceId]);
    i.status = read::member<InvoiceStatus>(row, at[col::Status]);
    i.issueDate = read::requiredDate(row, at[col::IssueDate]);
    i.dueDate = read::requiredDate(row, at[col::DueDate]);
    i.subtotalCents = read::integer(row, at[col::SubtotalCents], 0);
    i.discountCents = read::integer(row, at[col::DiscountCents], 0);
    i.taxCents = read::integer(row, at[col::TaxCents], 0);
    i.feesCents = read::integer(row, at[col::FeesCents], 0);
    i.totalCents = read::integer(row, at[col::TotalCents], 0);
    i.paidCents = read::integer(row, at[col::PaidCents], 0);
    i.notes = read::text(row, at[col::Notes]);
    i.createdAt = read::timestamp(row, at[col::CreatedAt]);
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
    // Nothing owed is never late.
    if (totalCents > 0 && Clock::now() > dates::endOfDay(dueDate))
        return InvoiceStatus::overdue;
    return status == InvoiceStatus::draft ? InvoiceStatus::draft : InvoiceStatus::sent;
}

qint64 Invoice::balanceCents() const
{
    constexpr qint64 upper = qint64(1) << 62;
    // A refunded invoice asks for nothing, whatever is left of its payments.
    if (status == InvoiceStatus::refunded)
        return 0;
    return std::clamp<qint64>(totalCents - paidCents, 0, upper);
}

} // namespace tallimor

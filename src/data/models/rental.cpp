#include "data/models/rental.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/models/row_reader.h"

namespace tallimor {

Rental Rental::fromMap(const Row& row)
{
    Rental r;
    r.id = read::requiredText(row, QStringLiteral("id"));
    r.customerId = read::requiredText(row, QStringLiteral("customer_id"));
    r.invoiceId = read::optionalText(row, QStringLiteral("invoice_id"));
    r.status = enumFromName<RentalStatus>(read::text(row, QStringLiteral("status")));
    r.startDate = read::requiredDate(row, QStringLiteral("start_date"));
    r.dueDate = read::requiredDate(row, QStringLiteral("due_date"));
    r.returnedAt = read::optionalDate(row, QStringLiteral("returned_at"));
    r.depositCents = read::integer(row, QStringLiteral("deposit_cents"), 0);
    r.depositRefundedCents = read::integer(row, QStringLiteral("deposit_refunded_cents"), 0);
    r.conditionOut = read::text(row, QStringLiteral("condition_out"));
    r.conditionIn = read::text(row, QStringLiteral("condition_in"));
    r.notes = read::text(row, QStringLiteral("notes"));
    r.createdAt = read::timestamp(row, QStringLiteral("created_at"));
    return r;
}

Row Rental::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("invoice_id"), write::text(invoiceId)},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("start_date"), write::date(startDate)},
        {QStringLiteral("due_date"), write::date(dueDate)},
        {QStringLiteral("returned_at"), write::date(returnedAt)},
        {QStringLiteral("deposit_cents"), depositCents},
        {QStringLiteral("deposit_refunded_cents"), depositRefundedCents},
        {QStringLiteral("condition_out"), conditionOut},
        {QStringLiteral("condition_in"), conditionIn},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
    };
}

Rental Rental::copyWith(RentalStatus newStatus, const std::optional<QDateTime>& newReturnedAt,
                        qint64 newDepositRefundedCents, const QString& newConditionIn) const
{
    Rental copy = *this;
    copy.status = newStatus;
    copy.returnedAt = newReturnedAt;
    copy.depositRefundedCents = newDepositRefundedCents;
    copy.conditionIn = newConditionIn;
    return copy;
}

bool Rental::isOverdue() const
{
    return status == RentalStatus::active && Clock::now() > dates::endOfDay(dueDate);
}

int Rental::daysUntilDue() const
{
    // Calendar days, so a daylight-saving change in between does not shift the count.
    return static_cast<int>(Clock::now().date().daysTo(dueDate.date()));
}

bool Rental::isDueOn(const QDateTime& day) const
{
    return status == RentalStatus::active && dueDate.date() == day.date();
}

} // namespace tallimor

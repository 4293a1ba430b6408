/*
 * Converts rows of rentals to Rental values and back, and answers questions about the due date.
 * The stored status says only where the rental stands; lateness is worked out from the due date
 * and the clock at each call, so nothing has to be updated overnight. copyWith makes the changed
 * record for a return and leaves the original untouched.
 */
#include "data/models/rental.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, CustomerId, InvoiceId, Status, StartDate, DueDate, ReturnedAt, DepositCents,
    DepositRefundedCents, ConditionOut, ConditionIn, Notes, CreatedAt, ColumnCount };
}
// Keep this list and the enum in step: fromRow asks for a place by enumerator, so swapping two
// names here would fill the wrong fields without an error.
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("customer_id"),
    QLatin1String("invoice_id"),
    QLatin1String("status"),
    QLatin1String("start_date"),
    QLatin1String("due_date"),
    QLatin1String("returned_at"),
    QLatin1String("deposit_cents"),
    QLatin1String("deposit_refunded_cents"),
    QLatin1String("condition_out"),
    QLatin1String("condition_in"),
    QLatin1String("notes"),
    QLatin1String("created_at"),
};

} // namespace

Rental Rental::fromMap(const Row& row)
{
    return readRecord<Rental>(row);
}

std::span<const QLatin1String> Rental::columns()
{
    return kColumns;
}

// The ids of the rental and its customer, the start date and the due date are required and throw
// RecordError; a missing invoice id is allowed.
Rental Rental::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    Rental r;
    r.id = read::requiredText(row, at[col::Id]);
    r.customerId = read::requiredText(row, at[col::CustomerId]);
    r.invoiceId = read::optionalText(row, at[col::InvoiceId]);
    r.status = read::member<RentalStatus>(row, at[col::Status]);
    r.startDate = read::requiredDate(row, at[col::StartDate]);
    r.dueDate = read::requiredDate(row, at[col::DueDate]);
    // NULL and malformed text both read as not returned, without an error, unlike the two dates
    // above.
    r.returnedAt = read::optionalDate(row, at[col::ReturnedAt]);
    r.depositCents = read::integer(row, at[col::DepositCents], 0);
    r.depositRefundedCents = read::integer(row, at[col::DepositRefundedCents], 0);
    r.conditionOut = read::text(row, at[col::ConditionOut]);
    r.conditionIn = read::text(row, at[col::ConditionIn]);
    r.notes = read::text(row, at[col::Notes]);
    r.createdAt = read::timestamp(row, at[col::CreatedAt]);
    return r;
}

Row Rental::toMap() const
{
    // An absent invoice id or return date is written as a null value, which reads back as absent.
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

// All four values replace the old ones, so an empty newReturnedAt clears the return date rather
// than keeping it.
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
    // A rental due on 5 May at 09:00 is not yet overdue at 18:00 that day; it becomes so once 5
    // May has ended. One that is no longer active is never overdue.
    return status == RentalStatus::active && Clock::now() > dates::endOfDay(dueDate);
}

// Ignores the status, so a returned rental still gets a count. On 30 March, a due date of 2 April
// gives 3 and one of 29 March gives -1.
int Rental::daysUntilDue() const
{
    // Calendar days, so a daylight-saving change in between does not shift the count.
    return static_cast<int>(Clock::now().date().daysTo(dueDate.date()));
}

bool Rental::isDueOn(const QDateTime& day) const
{
    // Compares dates only, so the time of day on either side does not matter.
    return status == RentalStatus::active && dueDate.date() == day.date();
}

} // namespace tallimor

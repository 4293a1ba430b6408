/*
 * Lists the columns of the rentals table once, hands that list to the macro that defines the
 * stored record, and answers date questions about a rental. The overdue and due-on tests require
 * the active status, while the day count looks at the dates alone.
 */
#include "data/models/rental.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using R = Rental;
constexpr std::array kFields{
    column<&R::id>("id", Key),
    column<&R::customerId>("customer_id").refersTo("customers"),
    column<&R::invoiceId>("invoice_id").refersTo("invoices"),
    column<&R::status>("status"),
    column<&R::startDate>("start_date", Needed),
    column<&R::dueDate>("due_date", Needed),
    column<&R::returnedAt>("returned_at"),
    money<&R::depositCents>("deposit_cents"),
    money<&R::depositRefundedCents>("deposit_refunded_cents"),
    column<&R::conditionOut>("condition_out"),
    column<&R::conditionIn>("condition_in"),
    column<&R::notes>("notes"),
    column<&R::createdAt>("created_at"),
};

} // namespace

TALLIMOR_STORED_RECORD(Rental, "rentals", kFields)

Rental Rental::copyWith(RentalStatus newStatus, const std::optional<QDateTime>& newReturnedAt,
                        qint64 newDepositRefundedCents, const QString& newConditionIn) const
{
    // Starting from a full copy carries over the id, customer, dates and notes. The four arguments
    // are then assigned unconditionally, so passing nullopt clears returnedAt rather than keeping
    // it.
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

// Status is ignored, so a returned rental still gets a count. Due 12 May, it gives 2 on 10 May and
// -3 on 15 May.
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

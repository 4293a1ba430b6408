#include "data/repositories/rental_repository.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/models/business_profile.h"
#include "data/models/invoice_line.h"
#include "data/models/row_reader.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/booking.h"
#include "data/repositories/checkout_steps.h"
#include "data/repositories/draft_line.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/reservation_steps.h"
#include "data/repositories/settings_repository.h"
#include "data/transaction.h"

#include <QHash>
#include <algorithm>

namespace tallimor {
namespace {

const QString kRentals = QStringLiteral("rentals");
const QString kRentalItems = QStringLiteral("rental_items");

// "Tent — per day x3 (qty 2)"; the quantity only when there is more than one.
QString rentalLineDescription(const CheckoutLine& line, qint64 units)
{
    QString text = line.itemName + QStringLiteral(" \u2014 ") + label(line.rateUnit) + QStringLiteral(" x")
        + QString::number(units);
    if (line.quantity >= 2)
        text += QStringLiteral(" (qty ") + QString::number(line.quantity) + QStringLiteral(")");
    return text;
}

QList<DraftLine> checkoutInvoiceLines(const CheckoutRequest& request, qint64 units)
{
    // Said in the words of the check-out's own field.
    if (units > Money::kMaxQuantity)
        throw Money::AmountOutOfRange("Billed units must be between 1 and 1,000,000.");
    QList<DraftLine> lines;
    for (const CheckoutLine& line : request.lines) {
        // Both within a million, so the product fits; the line amount is checked with the totals.
        const qint64 count = Money::checkedQuantity(units) * Money::checkedQuantity(line.quantity);
        lines << DraftLine{rentalLineDescription(line, units), count, line.rateCents, lineKind::rental()};
    }
    if (request.depositCents > 0)
        lines << DraftLine{QStringLiteral("Refundable deposit"), 1, Money::checkedAmount(request.depositCents),
                           lineKind::deposit()};
    return lines;
}

// Takes any executor, so a return or cancellation reads the rental inside its own transaction
// while the detail view reads it from the database.
std::optional<Rental> findRental(Executor& db, const QString& rentalId)
{
    QueryOptions options;
    options.where = QStringLiteral("id = ?");
    options.whereArgs = {rentalId};
    options.limit = 1;
    const Rows rows = db.query(kRentals, options);
    if (rows.isEmpty())
        return std::nullopt;
    return Rental::fromMap(rows.first());
}

QList<RentalItem> linesOf(Executor& db, const QString& rentalId)
{
    // No ordering clause: through the rental_id index SQLite answers in insertion order.
    QueryOptions options;
    options.where = QStringLiteral("rental_id = ?");
    options.whereArgs = {rentalId};
    return repo::records<RentalItem>(db, kRentalItems, options);
}

void addFeeLine(Executor& txn, const QString& invoiceId, const QString& description, qint64 amountCents)
{
    // A fee of zero leaves no line on the invoice. The line alone does not change the stored
    // totals; the caller recomputes once all lines are in.
    if (amountCents <= 0)
        return;
    InvoiceLine line;
    line.id = newId();
    line.invoiceId = invoiceId;
    line.description = description;
    line.quantity = 1;
    line.unitPriceCents = amountCents;
    line.kind = lineKind::fee();
    txn.insert(QStringLiteral("invoice_lines"), line.toMap());
}

// Returning or cancelling twice would bill fees and refund the deposit again and free
// items that may be out on a newer rental, so only an active rental may end.
void requireActive(const Rental& rental)
{
    switch (rental.status) {
    case RentalStatus::active:
        return;
    case RentalStatus::completed:
        throw RefusedChange(QStringLiteral("This rental is already returned."));
    case RentalStatus::cancelled:
        throw RefusedChange(QStringLiteral("This rental is already cancelled."));
    }
    // Reached only by a status value outside the three cases above.
    throw RefusedChange(QStringLiteral("This rental is no longer active."));
}

// A negative fee would lower the bill and a negative refund would take money in; a refund
// above the deposit held, or above what the customer paid, gives back money the shop never
// had.
void requireSoundReturn(const ReturnRequest& request, const Rental& rental, std::optional<qint64> paidCents)
{
    if (request.lateFeeCents < 0 || request.damageFeeCents < 0)
        throw RefusedChange(QStringLiteral("A fee cannot be negative."));
    if (request.depositRefundCents < 0)
        throw RefusedChange(QStringLiteral("The deposit refund cannot be negative."));
    const QString refusal = RentalRepository::refundRefusal(request.depositRefundCents,
                                                            RentalRepository::depositHeldCents(rental), paidCents);
    if (!refusal.isEmpty())
        throw RefusedChange(refusal);
}

QDate dayOf(const QDateTime& value) { return value.date(); }

// Checked inside the check-out's own transaction, after it has locked the shop's file: no
// other writer, not even another copy of the program, can rent, sell, retire or reserve the
// item between this read and the write. Units in the shop are counted from the rentals
// still out, never read from the status; units reserved by others may be taken when the
// owner says so, units not in the shop never. Answers the units out before this check-out.
QHash<QString, ItemAvailability> requireRentable(Executor& txn, const CheckoutRequest& request,
                                                 const std::optional<QString>& reservationId, bool allowShortage)
{
    QList<booking::Want> wants;
    for (const CheckoutLine& line : request.lines)
        wants << booking::Want{line.itemId, line.quantity};
    const QDate first = dayOf(request.startDate);
    const DayStretch stretch{first, std::max(first, dayOf(request.dueDate))};
    const QList<ItemAvailability> availability =
        booking::check(txn, booking::idsOf(wants), stretch, {reservationId, std::nullopt}, Clock::now().date());
    QHash<QString, ItemAvailability> byItem;
    for (const ItemAvailability& item : availability)
        byItem.insert(item.itemId, item);
    const QHash<QString, qint64> total = booking::wanted(wants);
    for (const CheckoutLine& line : request.lines) {
        const auto found = byItem.constFind(line.itemId);
        if (found == byItem.constEnd())
            throw RefusedChange(steps::noLongerAvailable(line.itemName, std::nullopt));
        const ItemAvailability& item = *found;
        const bool rentable = item.status == ItemStatus::available
            || (item.status == ItemStatus::rented && item.freeNow() > 0);
        if (!rentable)
            throw RefusedChange(steps::noLongerAvailable(line.itemName, item.status));
        if (total.value(line.itemId) > item.freeNow())
            throw RefusedChange(QStringLiteral("Only %1 of %2 are free now.").arg(item.freeNow()).arg(line.itemName));
    }
    booking::requireEnough(availability, wants, allowShortage);
    return byItem;
}

// The refund goes out as a refund payment, and the deposit it gives back leaves the bill
// with it: otherwise the invoice would still ask for the deposit the customer got back.
void refundDeposit(Executor& txn, const QString& invoiceId, qint64 refundCents)
{
    if (refundCents <= 0)
        return;
    steps::insertPayment(txn, invoiceId, refundCents, PaymentMethod::cash, QStringLiteral("Deposit refund"), true);
    InvoiceLine line;
    line.id = newId();
    line.invoiceId = invoiceId;
    line.description = QStringLiteral("Deposit refund");
    line.quantity = 1;
    // With a rental of 3000 cents and a deposit of 5000, untaxed, the bill is 8000. Refunding the
    // whole deposit adds a line of -5000 and brings it to 3000, the rental alone.
    line.unitPriceCents = -refundCents;
    line.kind = lineKind::deposit();
    txn.insert(QStringLiteral("invoice_lines"), line.toMap());
}

void setItemsStatus(Executor& txn, const InventoryRepository& inventory, const QList<RentalItem>& items,
                    ItemStatus status, const QString& reason)
{
    // An item that is gone or already has the status is passed over by setStatus without a history
    // row, so it does not stop the rest.
    for (const RentalItem& item : items)
        inventory.setStatus(item.itemId, status, reason, &txn);
}

} // namespace

struct RentalRepository::Prepared {
    qint64 units = 1;
    BusinessProfile profile;
    QString number;
    QString rentalId;
};

RentalRepository::Prepared RentalRepository::prepare(const CheckoutRequest& request) const
{
    Prepared prepared;
    prepared.units = request.units > 0 ? request.units : 1;
    prepared.profile = m_settings.get();
    // Amounts, counts and the tax rate are refused before anything is written, the
    // invoice number included.
    BillingRepository::computeTotals(checkoutInvoiceLines(request, prepared.units), request.discountCents,
                                     prepared.profile.taxRateBps);
    // Reserved in a transaction of its own, so a failed check-out leaves a gap.
    prepared.number = m_settings.nextInvoiceNumber();
    prepared.rentalId = newId();
    return prepared;
}

Rental RentalRepository::checkoutWithin(Executor& txn, const Prepared& prepared, const CheckoutRequest& request,
                                        const std::optional<QString>& reservationId, bool allowShortage) const
{
    const QHash<QString, ItemAvailability> before = requireRentable(txn, request, reservationId, allowShortage);
    const QString& rentalId = prepared.rentalId;
    const Invoice invoice = m_billing.createInvoice(
        steps::invoiceFor(prepared.profile, prepared.number, InvoiceSource::rental, rentalId, request.customerId,
                          request.discountCents, request.dueDate, checkoutInvoiceLines(request, prepared.units)),
        txn);

    Rental rental;
    rental.id = rentalId;
    rental.customerId = request.customerId;
    rental.invoiceId = invoice.id;
    rental.status = RentalStatus::active;
    rental.startDate = request.startDate;
    rental.dueDate = request.dueDate;
    rental.depositCents = request.depositCents;
    rental.conditionOut = request.conditionOut;
    rental.createdAt = Clock::now();
    txn.insert(kRentals, rental.toMap());

    QHash<QString, qint64> out;
    for (const CheckoutLine& line : request.lines) {
        const RentalItem item{newId(), rentalId, line.itemId, line.itemName, line.quantity, line.rateCents, line.rateUnit,
                              prepared.units};
        txn.insert(kRentalItems, item.toMap());
        out[line.itemId] += line.quantity;
    }
    // Rented once no unit is left in the shop; while one is, the item stays available.
    const QString reason = QStringLiteral("Rental ") + rentalId;
    for (const CheckoutLine& line : request.lines) {
        const ItemAvailability& item = before[line.itemId];
        if (out.contains(line.itemId) && item.outNow + out.take(line.itemId) >= item.units)
            m_inventory.setStatus(line.itemId, ItemStatus::rented, reason, &txn);
    }

    if (request.paidNow)
        steps::payInFull(txn, m_billing, invoice, PaymentMethod::cash, QStringLiteral("Paid at checkout"));
    return rental;
}

Rental RentalRepository::checkout(const CheckoutRequest& request, bool allowShortage) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const Prepared prepared = prepare(request);
    Transaction txn(m_db);
    const Rental rental = checkoutWithin(txn, prepared, request, std::nullopt, allowShortage);
    txn.commit();
    return rental;
}

Rental RentalRepository::checkoutReservation(const QString& reservationId, const CheckoutRequest& request,
                                             bool allowShortage) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const Prepared prepared = prepare(request);
    Transaction txn(m_db);
    const std::optional<Reservation> reservation = reservation_steps::find(txn, reservationId);
    if (!reservation || reservation->status != ReservationStatus::reserved)
        throw RefusedChange(QStringLiteral("This reservation is no longer active."));
    const Rental rental = checkoutWithin(txn, prepared, request, reservation->id, allowShortage);
    reservation_steps::markPickedUp(txn, reservation->id, rental.id);
    txn.commit();
    return rental;
}

void RentalRepository::completeReturn(const ReturnRequest& request) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Money::checkedAmount(request.lateFeeCents);
    Money::checkedAmount(request.damageFeeCents);
    Money::checkedAmount(request.depositRefundCents);
    Transaction txn(m_db);
    const std::optional<Rental> rental = findRental(txn, request.rentalId);
    if (!rental)
        return;
    requireActive(*rental);
    requireSoundReturn(request, *rental,
                       rental->invoiceId ? std::optional(m_billing.paidCents(*rental->invoiceId, &txn)) : std::nullopt);
    const QList<RentalItem> items = linesOf(txn, rental->id);

    // Without an invoice the fees and the refund have nowhere to go but the refund
    // amount on the rental itself.
    if (rental->invoiceId) {
        const QString& invoiceId = *rental->invoiceId;
        addFeeLine(txn, invoiceId, QStringLiteral("Late return fee"), request.lateFeeCents);
        addFeeLine(txn, invoiceId, QStringLiteral("Damage fee"), request.damageFeeCents);
        refundDeposit(txn, invoiceId, request.depositRefundCents);
        m_billing.recompute(invoiceId, &txn);
    }

    const Rental closed = rental->copyWith(RentalStatus::completed, Clock::now(), request.depositRefundCents,
                                           request.conditionIn);
    repo::updateById(txn, kRentals, closed.toMap(), closed.id);
    setItemsStatus(txn, m_inventory, items, request.toUnavailable ? ItemStatus::unavailable : ItemStatus::available,
                   QStringLiteral("Return of rental ") + rental->id);
    txn.commit();
}

void RentalRepository::cancel(const QString& rentalId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Transaction txn(m_db);
    const std::optional<Rental> rental = findRental(txn, rentalId);
    if (!rental)
        return;
    requireActive(*rental);
    const QList<RentalItem> items = linesOf(txn, rental->id);

    txn.update(kRentals, {{QStringLiteral("status"), name(RentalStatus::cancelled)}}, QStringLiteral("id = ?"), {rental->id});
    if (rental->invoiceId) {
        // What was paid goes back with the cancellation, so the payments and the revenue no
        // longer count money the shop returned.
        const QString& invoiceId = *rental->invoiceId;
        const qint64 paid = m_billing.paidCents(invoiceId, &txn);
        m_billing.setStatus(invoiceId, InvoiceStatus::refunded, &txn);
        if (paid > 0) {
            steps::insertPayment(txn, invoiceId, paid, PaymentMethod::cash, QStringLiteral("Refund on cancellation"),
                                 true);
            m_billing.recompute(invoiceId, &txn);
        }
    }
    setItemsStatus(txn, m_inventory, items, ItemStatus::available,
                   QStringLiteral("Rental ") + rental->id + QStringLiteral(" cancelled"));
    txn.commit();
}

void RentalRepository::extendDueDate(const QString& rentalId, const QDateTime& newDueDate, bool allowShortage) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Transaction txn(m_db);
    const std::optional<Rental> rental = findRental(txn, rentalId);
    if (!rental)
        return;
    // The same units stay out longer: only the days added can meet others' holds.
    const QDate oldDue = rental->dueDate.date();
    if (rental->status == RentalStatus::active && newDueDate.date() > oldDue) {
        QList<booking::Want> wants;
        for (const RentalItem& line : linesOf(txn, rental->id))
            wants << booking::Want{line.itemId, line.quantity};
        const QList<ItemAvailability> availability = booking::check(
            txn, booking::idsOf(wants), {oldDue, newDueDate.date()}, {std::nullopt, rental->id}, Clock::now().date());
        booking::requireEnough(availability, wants, allowShortage);
    }
    txn.update(kRentals, {{QStringLiteral("due_date"), dates::toIso(newDueDate)}}, QStringLiteral("id = ?"), {rentalId});
    txn.commit();
}

QList<Rental> RentalRepository::all(const std::optional<RentalStatus>& status) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QueryOptions options;
    if (status) {
        options.where = QStringLiteral("status = ?");
        options.whereArgs = {name(*status)};
    }
    // The dates are stored as ISO text, so text order is also time order.
    options.orderBy = QStringLiteral("due_date ASC");
    return repo::records<Rental>(m_db, kRentals, options);
}

QList<Rental> RentalRepository::forCustomer(const QString& customerId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // The whole listing walks (due_date) and so takes rentals due together in the order
    // they were entered; (customer_id, due_date) gives this customer's the same way.
    return repo::records<Rental>(m_db, kRentals, repo::matching(QStringLiteral("customer_id = ?"), {customerId},
                                                                QStringLiteral("due_date ASC, rowid ASC")));
}

qint64 RentalRepository::depositHeldCents(const Rental& rental)
{
    // A deposit of 5000 cents with 2000 refunded leaves 3000; more refunded than deposited counts
    // as nothing held.
    return std::max<qint64>(rental.depositCents - rental.depositRefundedCents, 0);
}

qint64 RentalRepository::refundableCents(qint64 heldCents, std::optional<qint64> paidCents)
{
    return std::max<qint64>(paidCents ? std::min(heldCents, *paidCents) : heldCents, 0);
}

QString RentalRepository::refundRefusal(qint64 refundCents, qint64 heldCents, std::optional<qint64> paidCents)
{
    if (refundCents <= refundableCents(heldCents, paidCents))
        return {};
    if (refundCents > heldCents)
        return QStringLiteral("The deposit refund cannot be more than the deposit held (") + Money::format(heldCents)
            + QStringLiteral(").");
    return QStringLiteral("The deposit refund cannot be more than the customer has paid on this rental (")
        + Money::format(std::max<qint64>(*paidCents, 0)) + QStringLiteral(").");
}

// Pages by due date and then rowid, continuing after the last row of the page before. Cancelled
// rentals are in none of the tabs, since a tab asks for either completed or active ones.
QList<RentalListEntry> RentalRepository::page(RentalListTab tab, const QDate& today,
                                              const std::optional<PageCursor>& after, int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // Stored dates are ISO text, so a calendar day's bounds are plain text comparisons: a
    // rental is overdue once its due day is before today, and due soon from today up to
    // three days ahead.
    const auto day = [&today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
    QString where = QStringLiteral("r.status = ?");
    QVariantList args{name(tab == RentalListTab::completed ? RentalStatus::completed : RentalStatus::active)};
    if (tab == RentalListTab::overdue) {
        where += QStringLiteral(" AND r.due_date < ?");
        // A due time today, such as 09:00, is longer text than the bare day and sorts after it, so
        // a rental due today is not overdue.
        args << day(0);
    } else if (tab == RentalListTab::dueSoon) {
        where += QStringLiteral(" AND r.due_date >= ? AND r.due_date < ?");
        // The upper bound is excluded, hence 4 for three days ahead. With today the 10th, a rental
        // due on the 13th at 18:00 sorts before the 14th and is included.
        args << day(0) << day(4);
    }
    if (after) {
        where += QStringLiteral(" AND (r.due_date, r.rowid) > (?, ?)");
        // Rentals may share a due date, so the rowid settles their order; with the date alone, a
        // page ending among them would skip the rest. It is compared as a number, hence the
        // conversion from the cursor's text.
        args << after->key << after->id.toLongLong();
    }
    // Values are bound by position: status, day bounds, cursor, then limit, in the order their
    // placeholders stand in the statement.
    args << limit;
    // The left join keeps a rental whose customer row is missing, and COALESCE then supplies the
    // name. The rowid needs an alias to be found by name in the result.
    const QString sql = QStringLiteral(
        "SELECT r.*, r.rowid AS entry_order, COALESCE(c.name, 'Unknown') AS customer_name, "
        "(SELECT count(*) FROM rental_items i WHERE i.rental_id = r.id) AS line_count "
        "FROM rentals r LEFT JOIN customers c ON c.id = r.customer_id "
        "WHERE %1 ORDER BY r.due_date ASC, r.rowid ASC LIMIT ?").arg(where);

    QList<RentalListEntry> result;
    result.reserve(limit);
    RecordReader<Rental> rentals;
    int dueDate = -1;
    int order = -1;
    int customer = -1;
    int lines = -1;
    m_db.forEachResult(sql, args, [&](const ResultRow& row) {
        if (order < 0) {
            dueDate = row.indexOf(QLatin1String("due_date"));
            order = row.indexOf(QLatin1String("entry_order"));
            customer = row.indexOf(QLatin1String("customer_name"));
            lines = row.indexOf(QLatin1String("line_count"));
        }
        // Each entry carries its own cursor, made of the stored due date text and the rowid, the
        // same pair the ORDER BY uses.
        result.append({rentals(row), row.text(customer), int(row.integer(lines)),
                       PageCursor{row.text(dueDate), QString::number(row.integer(order))}});
    });
    return result;
}

std::optional<RentalWithDetails> RentalRepository::details(const QString& rentalId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const std::optional<Rental> rental = findRental(m_db, rentalId);
    if (!rental)
        return std::nullopt;
    RentalWithDetails result;
    result.rental = *rental;
    result.items = linesOf(m_db, rental->id);
    result.customerName = steps::customerName(m_db, rental->customerId);
    // A rental without an invoice leaves this field unset, and the other details are still
    // returned.
    if (rental->invoiceId)
        result.invoice = m_billing.byId(*rental->invoiceId);
    return result;
}

QList<RentalItem> RentalRepository::itemsFor(const QString& rentalId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // An unknown rental gives an empty list, the same as one without lines.
    return linesOf(m_db, rentalId);
}

} // namespace tallimor

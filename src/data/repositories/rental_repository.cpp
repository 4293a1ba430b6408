#include "data/repositories/rental_repository.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money_bounds.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/models/business_profile.h"
#include "data/models/invoice_line.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/checkout_steps.h"
#include "data/repositories/draft_line.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"
#include "data/transaction.h"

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
    throw RefusedChange(QStringLiteral("This rental is no longer active."));
}

void setItemsStatus(Executor& txn, const InventoryRepository& inventory, const QList<RentalItem>& items,
                    ItemStatus status, const QString& reason)
{
    for (const RentalItem& item : items)
        inventory.setStatus(item.itemId, status, reason, &txn);
}

} // namespace

Rental RentalRepository::checkout(const CheckoutRequest& request) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const qint64 units = request.units > 0 ? request.units : 1;
    const BusinessProfile profile = m_settings.get();
    // Amounts, counts and the tax rate are refused before anything is written, the
    // invoice number included.
    BillingRepository::computeTotals(checkoutInvoiceLines(request, units), request.discountCents, profile.taxRateBps);
    // Reserved in a transaction of its own, so a failed check-out leaves a gap.
    const QString number = m_settings.nextInvoiceNumber();
    const QString rentalId = newId();

    Transaction txn(m_db);
    const Invoice invoice = m_billing.createInvoice(
        steps::invoiceFor(profile, number, InvoiceSource::rental, rentalId, request.customerId, request.discountCents,
                          request.dueDate, checkoutInvoiceLines(request, units)),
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

    const QString reason = QStringLiteral("Rental ") + rentalId;
    for (const CheckoutLine& line : request.lines) {
        const RentalItem item{newId(), rentalId, line.itemId, line.itemName, line.quantity, line.rateCents, line.rateUnit, units};
        txn.insert(kRentalItems, item.toMap());
        m_inventory.setStatus(line.itemId, ItemStatus::rented, reason, &txn);
    }

    if (request.paidNow)
        steps::payInFull(txn, m_billing, invoice, PaymentMethod::cash, QStringLiteral("Paid at checkout"));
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
    const QList<RentalItem> items = linesOf(txn, rental->id);

    // Without an invoice the fees and the refund have nowhere to go but the refund
    // amount on the rental itself.
    if (rental->invoiceId) {
        const QString& invoiceId = *rental->invoiceId;
        addFeeLine(txn, invoiceId, QStringLiteral("Late return fee"), request.lateFeeCents);
        addFeeLine(txn, invoiceId, QStringLiteral("Damage fee"), request.damageFeeCents);
        if (request.depositRefundCents > 0)
            steps::insertPayment(txn, invoiceId, request.depositRefundCents, PaymentMethod::cash,
                                 QStringLiteral("Deposit refund"), true);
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
    // Only the stored status: payments and totals stay as they are.
    if (rental->invoiceId)
        m_billing.setStatus(*rental->invoiceId, InvoiceStatus::refunded, &txn);
    setItemsStatus(txn, m_inventory, items, ItemStatus::available,
                   QStringLiteral("Rental ") + rental->id + QStringLiteral(" cancelled"));
    txn.commit();
}

void RentalRepository::extendDueDate(const QString& rentalId, const QDateTime& newDueDate) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    m_db.update(kRentals, {{QStringLiteral("due_date"), dates::toIso(newDueDate)}}, QStringLiteral("id = ?"), {rentalId});
}

QList<Rental> RentalRepository::all(const std::optional<RentalStatus>& status) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QueryOptions options;
    if (status) {
        options.where = QStringLiteral("status = ?");
        options.whereArgs = {name(*status)};
    }
    options.orderBy = QStringLiteral("due_date ASC");
    return repo::records<Rental>(m_db, kRentals, options);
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
    if (rental->invoiceId)
        result.invoice = m_billing.byId(*rental->invoiceId);
    return result;
}

QList<RentalItem> RentalRepository::itemsFor(const QString& rentalId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return linesOf(m_db, rentalId);
}

} // namespace tallimor

#include "data/repositories/billing_repository.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "core/money_saturated.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/owed_rule.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/repository_support.h"

#include <algorithm>
#include <cmath>

namespace tallimor {
namespace {
const QString kInvoices = QStringLiteral("invoices");
const QString kLines = QStringLiteral("invoice_lines");
const QString kPayments = QStringLiteral("payments");
const QString kById = QStringLiteral("id = ?");
const QString kByInvoice = QStringLiteral("invoice_id = ?");
const QString kUnpaidListingIndex = QStringLiteral("idx_invoices_unpaid_listing");
// The terms of that index's WHERE, word for word.
const QString kUnpaidListed = QStringLiteral("paid_cents <= 0 AND status <> 'refunded'");
// Up to this many, the invoices a due-date chip may list are found by due date and sorted.
constexpr int kFewDue = 1000;

// The unpaid invoices the "overdue" or "sent" chip may list, by due date through the two
// small partial indexes (the unpaid ones, and those asking nothing, which are never late);
// absent when either index is missing. Its one argument is the day.
std::optional<QString> dueCandidates(Executor& executor, InvoiceStatus chip)
{
    if (!repo::hasIndex(executor, QStringLiteral("idx_invoices_unpaid_due"))
        || !repo::hasIndex(executor, QStringLiteral("idx_invoices_asking_nothing")))
        return std::nullopt;
    if (chip == InvoiceStatus::overdue)
        return QStringLiteral("SELECT rowid FROM invoices INDEXED BY idx_invoices_unpaid_due "
                              "WHERE paid_cents <= 0 AND status <> 'refunded' AND due_date < ?1 AND total_cents > 0");
    return QStringLiteral("SELECT rowid FROM invoices INDEXED BY idx_invoices_unpaid_due "
                          "WHERE paid_cents <= 0 AND status <> 'refunded' AND due_date >= ?1 "
                          "UNION ALL SELECT rowid FROM invoices INDEXED BY idx_invoices_asking_nothing "
                          "WHERE paid_cents <= 0 AND status <> 'refunded' AND total_cents <= 0 AND due_date < ?1");
}

constexpr qint64 kMaxTaxBase = qint64(1) << 62;

bool isTaxed(const QString& kind)
{
    return kind == lineKind::rental() || kind == lineKind::sale();
}

qint64 taxOn(qint64 base, qint64 taxRateBps)
{
    return Money::checkedAmount(Money::basisPointsOf(base, Money::checkedTaxRate(taxRateBps)));
}

qint64 currentTaxRateBps(Executor& executor)
{
    const auto row = repo::firstRow(executor.query(QStringLiteral("business_profile"),
                                                   repo::matching(QStringLiteral("id = 1"), {}, {}, 1)));
    return row ? row->value(QStringLiteral("tax_rate_bps")).toLongLong() : 0;
}

// The rate the invoice was issued at, for its whole life; an invoice written by an earlier
// program has none stored and follows the business's current rate.
qint64 issuedTaxRateBps(Executor& executor, const Row& invoiceRow)
{
    const QVariant stored = invoiceRow.value(QStringLiteral("tax_rate_bps"));
    return stored.isNull() ? currentTaxRateBps(executor) : stored.toLongLong();
}

// Payments less refunds, as they stand on file; below 0 only in files written before
// refunds were bounded by what was paid.
qint64 netPaidCents(Executor& executor, const QString& invoiceId)
{
    qint64 paid = 0;
    for (const Payment& payment : repo::records<Payment>(executor, kPayments, repo::matching(kByInvoice, {invoiceId})))
        paid = Money::amountPlus(paid, payment.isRefund ? -Money::checkedAmount(payment.amountCents)
                                                        : Money::checkedAmount(payment.amountCents));
    return paid;
}

// A return's deposit refund is a refund payment and a line taking the deposit off the bill;
// deleting the payment says the deposit was never given back, so the line and the rental's
// refunded figure go with it. A refund with no such line (typed by hand) stands alone.
void takeBackDepositRefund(Executor& txn, const QString& invoiceId, qint64 amountCents)
{
    const auto line = repo::firstRow(txn.query(
        kLines, repo::matching(QStringLiteral("invoice_id = ? AND kind = ? AND description = ? AND unit_price_cents = ?"),
                               {invoiceId, lineKind::deposit(), QStringLiteral("Deposit refund"), -amountCents},
                               QStringLiteral("rowid DESC"), 1)));
    if (!line)
        return;
    txn.remove(kLines, kById, {line->value(QStringLiteral("id"))});
    txn.execute(QStringLiteral("UPDATE rentals SET deposit_refunded_cents = MAX(0, deposit_refunded_cents - ?) "
                               "WHERE invoice_id = ?"),
                {amountCents, invoiceId});
}

QString refundAboveSentence(qint64 paidCents)
{
    return QStringLiteral("A refund cannot be more than what was paid on this invoice (") + Money::format(paidCents)
        + QStringLiteral(").");
}
} // namespace

BillingRepository::Totals BillingRepository::computeTotals(const QList<DraftLine>& lines, qint64 discountCents,
                                                           qint64 taxRateBps)
{
    qint64 subtotal = 0;
    qint64 taxable = 0;
    qint64 fees = 0;
    for (const DraftLine& line : lines) {
        const qint64 amount = Money::amountTimes(line.quantity, Money::checkedAmount(line.unitPriceCents));
        subtotal = Money::amountPlus(subtotal, amount);
        if (isTaxed(line.kind))
            taxable = Money::amountPlus(taxable, amount);
        else if (line.kind == lineKind::fee())
            fees = Money::amountPlus(fees, amount);
    }
    // Every term is within the amount bound, so these sums cannot overflow.
    const qint64 discount = Money::checkedAmount(discountCents);
    const qint64 base = std::clamp<qint64>(taxable - discount, 0, kMaxTaxBase);
    const qint64 tax = taxOn(base, taxRateBps);
    const qint64 total = std::max<qint64>(Money::checkedAmount(subtotal + tax - discount), 0);
    return {subtotal, tax, fees, total};
}

Invoice BillingRepository::createInvoice(const NewInvoice& request, Executor& txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    if (&txn == static_cast<Executor*>(&m_db)) {
        // Handed the database itself, the invoice and its lines still go in together.
        Transaction own(m_db);
        const Invoice invoice = createInvoice(request, own);
        own.commit();
        return invoice;
    }
    const Totals totals = computeTotals(request.lines, request.discountCents, request.taxRateBps);

    Invoice invoice;
    invoice.id = newId();
    invoice.number = request.number;
    invoice.customerId = request.customerId;
    invoice.source = request.source;
    invoice.sourceId = request.sourceId;
    // Stored as sent even when already past due: only recompute derives a status.
    invoice.status = InvoiceStatus::sent;
    invoice.issueDate = request.issueDate;
    invoice.dueDate = request.dueDate;
    invoice.subtotalCents = totals.subtotalCents;
    invoice.discountCents = request.discountCents;
    invoice.taxCents = totals.taxCents;
    invoice.feesCents = totals.feesCents;
    invoice.totalCents = totals.totalCents;
    invoice.paidCents = 0;
    invoice.notes = request.notes;
    invoice.createdAt = Clock::now();
    Row row = invoice.toMap();
    row.insert(QStringLiteral("tax_rate_bps"), request.taxRateBps);
    txn.insert(kInvoices, row);

    for (const DraftLine& draft : request.lines)
        addLine(txn, invoice.id, draft);
    return invoice;
}

void BillingRepository::addLine(Executor& txn, const QString& invoiceId, const DraftLine& draft)
{
    InvoiceLine line;
    line.id = newId();
    line.invoiceId = invoiceId;
    line.description = draft.description;
    line.quantity = draft.quantity;
    line.unitPriceCents = draft.unitPriceCents;
    line.kind = draft.kind;
    txn.insert(kLines, line.toMap());
}

void BillingRepository::recompute(const QString& invoiceId, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Executor& executor = repo::executorFor(m_db, txn);
    const std::optional<Row> row = repo::rowById(executor, kInvoices, invoiceId);
    if (!row)
        return;
    const Invoice invoice = Invoice::fromMap(*row);

    QList<DraftLine> lines;
    for (const InvoiceLine& line : repo::records<InvoiceLine>(executor, kLines, repo::matching(kByInvoice, {invoiceId})))
        lines << DraftLine{line.description, line.quantity, line.unitPriceCents, line.kind};
    const Totals totals = computeTotals(lines, invoice.discountCents, issuedTaxRateBps(executor, *row));
    const qint64 paid = netPaidCents(executor, invoiceId);

    Invoice updated = invoice.copyWith({.status = std::nullopt,
                                        .subtotalCents = totals.subtotalCents,
                                        .taxCents = totals.taxCents,
                                        .feesCents = totals.feesCents,
                                        .totalCents = totals.totalCents,
                                        .paidCents = std::max<qint64>(paid, 0)});
    updated.status = updated.deriveStatus();
    repo::updateById(executor, kInvoices, updated.toMap(), invoiceId);
}

void BillingRepository::addPayment(const Payment& payment) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Money::checkedAmount(payment.amountCents);
    Payment stored = payment;
    if (stored.id.isEmpty())
        stored.id = newId();
    // One transaction, so paid_cents never disagrees with the payments on file.
    Transaction txn(m_db);
    // Money going back cannot exceed what came in: beyond it the invoice would show nothing
    // paid while the next payment quietly filled the hole.
    if (stored.isRefund) {
        const qint64 paid = netPaidCents(txn, stored.invoiceId);
        if (stored.amountCents > paid)
            throw RefusedChange(refundAboveSentence(std::max<qint64>(paid, 0)));
    }
    txn.insert(kPayments, stored.toMap());
    recompute(stored.invoiceId, &txn);
    txn.commit();
}

void BillingRepository::deletePayment(const QString& paymentId, const QString& invoiceId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Transaction txn(m_db);
    const QList<Payment> found = repo::records<Payment>(
        txn, kPayments, repo::matching(QStringLiteral("id = ? AND invoice_id = ?"), {paymentId, invoiceId}, {}, 1));
    if (found.isEmpty())
        return;
    const qint64 paidBefore = netPaidCents(txn, invoiceId);
    txn.remove(kPayments, kById, {paymentId});
    if (found.first().isRefund)
        takeBackDepositRefund(txn, invoiceId, found.first().amountCents);
    // Taking away a payment that refunds were paid out of would leave more refunded than paid.
    const qint64 paidAfter = netPaidCents(txn, invoiceId);
    if (paidAfter < 0 && paidAfter < paidBefore)
        throw RefusedChange(QStringLiteral("This payment cannot be deleted while refunds of it remain. "
                                           "Delete the refunds first."));
    recompute(invoiceId, &txn);
    txn.commit();
}

qint64 BillingRepository::paidCents(const QString& invoiceId, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return netPaidCents(repo::executorFor(m_db, txn), invoiceId);
}

void BillingRepository::setStatus(const QString& invoiceId, InvoiceStatus status, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::executorFor(m_db, txn).update(kInvoices, {{QStringLiteral("status"), name(status)}}, kById, {invoiceId});
}

QList<Invoice> BillingRepository::all(const std::optional<InvoiceStatus>& status) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const QueryOptions options = status
        ? repo::matching(QStringLiteral("status = ?"), {name(*status)}, QStringLiteral("issue_date DESC, number DESC"))
        : repo::matching({}, {}, QStringLiteral("issue_date DESC, number DESC"));
    return repo::records<Invoice>(m_db, kInvoices, options);
}

QList<Invoice> BillingRepository::forCustomer(const QString& customerId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // Ties after the number fall as the listing index gives them backwards: newest entered first.
    return repo::records<Invoice>(m_db, kInvoices, repo::matching(QStringLiteral("customer_id = ?"), {customerId},
                                                                  QStringLiteral("issue_date DESC, number DESC, rowid DESC")));
}

QList<InvoiceListEntry> BillingRepository::page(const std::optional<InvoiceStatus>& derivedStatus, const QDate& today,
                                                const std::optional<PageCursor>& after, int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QStringList conditions;
    QVariantList args;
    QString indexedBy;
    if (derivedStatus) {
        // Invoice::deriveStatus, step for step, over the stored columns; stored dates are ISO
        // text, so "due day before today" is a text comparison with today's date.
        conditions << QStringLiteral(
            "(CASE WHEN status = 'refunded' THEN 'refunded' "
            "WHEN total_cents > 0 AND paid_cents >= total_cents THEN 'paid' "
            "WHEN paid_cents > 0 THEN 'partial' "
            "WHEN total_cents > 0 AND due_date < ? THEN 'overdue' "
            "WHEN status = 'draft' THEN 'draft' "
            "ELSE 'sent' END) = ?");
        args << today.toString(Qt::ISODate) << name(*derivedStatus);
        // What the status implies, said again so SQLite can find the rows through an index
        // instead of testing the whole list when they are few.
        switch (*derivedStatus) {
        case InvoiceStatus::draft:
        case InvoiceStatus::refunded:
            conditions << QStringLiteral("status = ?");
            args << name(*derivedStatus);
            break;
        case InvoiceStatus::sent:
        case InvoiceStatus::overdue:
            // Nothing paid and not refunded, said as the open invoices' partial index says it
            // (SQLite takes a partial index only for the same terms), which holds them in
            // listing order: walking it reads the unpaid invoices alone, however few of them
            // are late or not yet due. An invoice that asks nothing is never late.
            conditions << kUnpaidListed;
            if (*derivedStatus == InvoiceStatus::overdue)
                conditions << QStringLiteral("total_cents > 0 AND due_date < ?");
            else
                conditions << QStringLiteral("status <> 'draft' AND (due_date >= ? OR total_cents <= 0)");
            args << today.toString(Qt::ISODate);
            if (const auto candidates = dueCandidates(m_db, *derivedStatus)) {
                // Few late (or few not yet due): those few, looked up by rowid and sorted.
                const Rows counted = m_db.rawQuery(QStringLiteral("SELECT count(*) AS n FROM (%1 LIMIT %2)").arg(*candidates).arg(kFewDue + 1),
                                                   {today.toString(Qt::ISODate)});
                if (counted.value(0).value(QStringLiteral("n")).toInt() <= kFewDue) {
                    conditions << QStringLiteral("rowid IN (%1)").arg(QString(*candidates).replace(QLatin1String("?1"), QLatin1String("?")));
                    args << (*derivedStatus == InvoiceStatus::overdue ? QVariantList{today.toString(Qt::ISODate)}
                                                                      : QVariantList{today.toString(Qt::ISODate), today.toString(Qt::ISODate)});
                    indexedBy = QStringLiteral(" NOT INDEXED");
                    break;
                }
            }
            // Without statistics SQLite prefers the whole listing index, which holds every invoice.
            if (repo::hasIndex(m_db, kUnpaidListingIndex))
                indexedBy = QStringLiteral(" INDEXED BY ") + kUnpaidListingIndex;
            break;
        case InvoiceStatus::partial:
        case InvoiceStatus::paid:
            // Common enough that walking the list in order finds a page soon.
            break;
        }
    }
    if (after) {
        const QVariantList key = after->key.toList();
        conditions << QStringLiteral("(issue_date, number, rowid) < (?, ?, ?)");
        args << key.value(0) << key.value(1) << after->id.toLongLong();
    }
    args << limit;
    const QString sql = QStringLiteral("SELECT *, rowid AS entry_order FROM invoices%1 %2 "
                                       "ORDER BY issue_date DESC, number DESC, rowid DESC LIMIT ?")
                            .arg(indexedBy,
                                 conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")));
    QList<InvoiceListEntry> result;
    result.reserve(limit);
    RecordReader<Invoice> invoices;
    int issueDate = -1;
    int number = -1;
    int order = -1;
    m_db.forEachResult(sql, args, [&](const ResultRow& row) {
        if (order < 0) {
            issueDate = row.indexOf(QLatin1String("issue_date"));
            number = row.indexOf(QLatin1String("number"));
            order = row.indexOf(QLatin1String("entry_order"));
        }
        result.append({invoices(row), PageCursor{QVariantList{row.text(issueDate), row.text(number)},
                                                 QString::number(row.integer(order))}});
    });
    return result;
}

std::optional<Invoice> BillingRepository::byId(const QString& invoiceId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return repo::byId<Invoice>(m_db, kInvoices, invoiceId);
}

QList<InvoiceLine> BillingRepository::linesFor(const QString& invoiceId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return repo::records<InvoiceLine>(m_db, kLines, repo::matching(kByInvoice, {invoiceId}, QStringLiteral("rowid ASC")));
}

QList<Payment> BillingRepository::paymentsFor(const QString& invoiceId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // Payments of the same moment keep the order they were entered in, whichever index
    // SQLite walks.
    return repo::records<Payment>(m_db, kPayments,
                                  repo::matching(kByInvoice, {invoiceId}, QStringLiteral("paid_at ASC, rowid ASC")));
}

qint64 BillingRepository::unpaidTotalCents() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const Rows rows = m_db.rawQuery(owed::unpaidTotalSql(
        repo::hasIndex(m_db, QStringLiteral("idx_invoices_open")) && repo::hasIndex(m_db, QStringLiteral("idx_invoices_credit"))));
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("b")).toLongLong();
}

QList<MonthlyRevenue> BillingRepository::monthlyRevenue(const QDate& lastDay, int months) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const QDate firstMonth = QDate(lastDay.year(), lastDay.month(), 1).addMonths(1 - months);
    const auto monthStart = [](const QDate& month) { return month.toString(Qt::ISODate); };

    // A month's total walks only its stretch of the paid-date index, where one grouped
    // statement over the year would sort every payment of it.
    QList<MonthlyRevenue> revenue;
    revenue.reserve(months);
    for (int i = 0; i < months; ++i) {
        const QDate month = firstMonth.addMonths(i);
        const Rows rows = m_db.rawQuery(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN is_refund THEN -amount_cents ELSE amount_cents END), 0) "
                           "AS net FROM payments WHERE paid_at >= ? AND paid_at < ?"),
            {monthStart(month), monthStart(month.addMonths(1))});
        // Whatever the sales and hand-written invoices do not account for came from rentals.
        revenue.append({month, rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("net")).toLongLong(), 0, 0});
    }

    // Sales and hand-written invoices are the fewer: their payments are looked up invoice by
    // invoice, where sorting out every payment of the year by its invoice's source would
    // look up each one's invoice.
    m_db.forEachResult(
        QStringLiteral("SELECT substr(p.paid_at, 1, 7) AS month, i.source AS source, "
                       "SUM(CASE WHEN p.is_refund THEN -p.amount_cents ELSE p.amount_cents END) AS net "
                       "FROM invoices i CROSS JOIN payments p ON p.invoice_id = i.id "
                       "WHERE i.source IN ('sale', 'manual') AND p.paid_at >= ? AND p.paid_at < ? "
                       "GROUP BY month, i.source"),
        {monthStart(firstMonth), monthStart(firstMonth.addMonths(months))}, [&](const ResultRow& row) {
            const QDate month = QDate::fromString(row.text(0) + QStringLiteral("-01"), Qt::ISODate);
            const qsizetype i = (month.year() - firstMonth.year()) * 12 + month.month() - firstMonth.month();
            if (!month.isValid() || i < 0 || i >= revenue.size())
                return;
            MonthlyRevenue& entry = revenue[i];
            const qint64 net = row.integer(2);
            (row.text(1) == QLatin1String("sale") ? entry.saleCents : entry.otherCents) += net;
            entry.rentalCents -= net;
        });
    return revenue;
}

MonthlyRevenue BillingRepository::monthRevenue(const QDate& month) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    MonthlyRevenue revenue{month, 0, 0, 0};
    // As in monthlyRevenue: whatever is not a sale's or a hand-written invoice's, a payment
    // without its invoice too, came from a rental.
    m_db.forEachResult(QStringLiteral("SELECT i.source, SUM(CASE WHEN p.is_refund THEN -p.amount_cents ELSE p.amount_cents END) "
                                      "FROM payments p LEFT JOIN invoices i ON i.id = p.invoice_id "
                                      "WHERE p.paid_at >= ? AND p.paid_at < ? GROUP BY i.source"),
                       {month.toString(Qt::ISODate), month.addMonths(1).toString(Qt::ISODate)}, [&](const ResultRow& row) {
                           const QString source = row.text(0);
                           qint64& part = source == QLatin1String("sale")     ? revenue.saleCents
                                          : source == QLatin1String("manual") ? revenue.otherCents
                                                                              : revenue.rentalCents;
                           part += row.integer(1);
                       });
    return revenue;
}

} // namespace tallimor

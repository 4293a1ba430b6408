/*
 * Builds the pieces a checkout transaction is put together from: the invoice request, the payment
 * rows and two short texts. invoiceFor only fills a struct, while the payment steps write through
 * the executor they are given. payInFull inserts the payment first and recomputes second, because
 * the paid amount and status are derived from the payment rows.
 */
#include "data/repositories/checkout_steps.h"

#include "core/clock.h"
#include "data/models/business_profile.h"
#include "data/ids.h"
#include "data/models/invoice.h"
#include "data/models/payment.h"
#include "data/models/row_reader.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/repository_support.h"

namespace tallimor::steps {

BillingRepository::NewInvoice invoiceFor(const BusinessProfile& profile, const QString& number, InvoiceSource source,
                                         const QString& sourceId, const QString& customerId, qint64 discountCents,
                                         const QDateTime& dueDate, const QList<DraftLine>& lines)
{
    BillingRepository::NewInvoice bill;
    bill.customerId = customerId;
    bill.discountCents = discountCents;
    bill.dueDate = dueDate;
    bill.issueDate = Clock::now();
    bill.lines = lines;
    bill.notes = profile.invoiceTerms;
    bill.number = number;
    bill.source = source;
    bill.sourceId = sourceId;
    // Copied at issue, so a later change of the profile's rate leaves this invoice's tax alone.
    bill.taxRateBps = profile.taxRateBps;
    return bill;
}

void insertPayment(Executor& txn, const QString& invoiceId, qint64 amountCents, PaymentMethod method,
                   const QString& note, bool isRefund)
{
    Payment payment;
    payment.id = newId();
    payment.invoiceId = invoiceId;
    payment.amountCents = amountCents;
    payment.method = method;
    payment.note = note;
    payment.paidAt = Clock::now();
    payment.isRefund = isRefund;
    txn.insert(QStringLiteral("payments"), payment.toMap());
}

void payInFull(Executor& txn, const BillingRepository& billing, const Invoice& invoice, PaymentMethod method,
               const QString& note)
{
    // Pays the total, not what is still open: with 4000 of 10000 cents already paid it would add
    // another 10000, so it is meant for an invoice with nothing paid yet.
    insertPayment(txn, invoice.id, invoice.totalCents, method, note, false);
    billing.recompute(invoice.id, &txn);
}

QString noLongerAvailable(const QString& itemName, std::optional<ItemStatus> status)
{
    return itemName + QStringLiteral(" is no longer available")
        + (status ? QStringLiteral(" (") + label(*status) + QStringLiteral(")") : QString())
        + QStringLiteral(". Remove it and choose another item.");
}

QString customerName(Executor& db, const QString& customerId)
{
    const std::optional<Row> row = repo::rowById(db, QStringLiteral("customers"), customerId, {QStringLiteral("name")});
    // A missing row leaves a default QVariant, which is null and so shares the fallback with a
    // null name.
    const QVariant name = row ? row->value(QStringLiteral("name")) : QVariant();
    return name.isNull() ? QStringLiteral("Unknown") : name.toString();
}

} // namespace tallimor::steps

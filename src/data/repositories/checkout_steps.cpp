#include "data/repositories/checkout_steps.h"

#include "core/clock.h"
#include "data/ids.h"
#include "data/models/invoice.h"
#include "data/models/payment.h"
#include "data/models/row_reader.h"
#include "data/repositories/billing_repository.h"

namespace tallimor::steps {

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
    insertPayment(txn, invoice.id, invoice.totalCents, method, note, false);
    billing.recompute(invoice.id, &txn);
}

QString customerName(Executor& db, const QString& customerId)
{
    QueryOptions options;
    options.columns = {QStringLiteral("name")};
    options.where = QStringLiteral("id = ?");
    options.whereArgs = {customerId};
    options.limit = 1;
    const Rows rows = db.query(QStringLiteral("customers"), options);
    const std::optional<QString> name =
        rows.isEmpty() ? std::nullopt : read::optionalText(rows.first(), QStringLiteral("name"));
    return name.value_or(QStringLiteral("Unknown"));
}

} // namespace tallimor::steps

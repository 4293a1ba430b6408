#pragma once
// Steps the rental and the sale transactions share.
#include "data/executor.h"
#include "data/models/enums.h"

namespace tallimor {

class BillingRepository;
struct Invoice;

namespace steps {

// Writes one payment (or refund) row on `txn`, paid now; the caller recomputes.
void insertPayment(Executor& txn, const QString& invoiceId, qint64 amountCents, PaymentMethod method,
                   const QString& note, bool isRefund);

// Records the invoice's whole total as paid and stores its new amounts and status.
void payInFull(Executor& txn, const BillingRepository& billing, const Invoice& invoice, PaymentMethod method,
               const QString& note);

// The customer's name, or "Unknown" when the row or its name is missing.
QString customerName(Executor& db, const QString& customerId);

} // namespace steps
} // namespace tallimor

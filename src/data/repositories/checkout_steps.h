#pragma once
// Steps the rental and the sale transactions share.
#include "data/executor.h"
#include "data/models/enums.h"
#include "data/repositories/billing_repository.h"

#include <optional>

namespace tallimor {

struct BusinessProfile;

namespace steps {

// The invoice of a rental or a sale: issued now, with the profile's terms and tax rate and
// the number reserved before the transaction.
BillingRepository::NewInvoice invoiceFor(const BusinessProfile& profile, const QString& number, InvoiceSource source,
                                         const QString& sourceId, const QString& customerId, qint64 discountCents,
                                         const QDateTime& dueDate, const QList<DraftLine>& lines);

// Writes one payment (or refund) row on `txn`, paid now; the caller recomputes.
void insertPayment(Executor& txn, const QString& invoiceId, qint64 amountCents, PaymentMethod method,
                   const QString& note, bool isRefund);

// Records the invoice's whole total as paid and stores its new amounts and status.
void payInFull(Executor& txn, const BillingRepository& billing, const Invoice& invoice, PaymentMethod method,
               const QString& note);

// "Tent is no longer available (Rented). Remove it and choose another item."; without the
// status when the item is gone.
QString noLongerAvailable(const QString& itemName, std::optional<ItemStatus> status);

// The customer's name, or "Unknown" when the row or its name is missing.
QString customerName(Executor& db, const QString& customerId);

} // namespace steps
} // namespace tallimor

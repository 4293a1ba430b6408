#pragma once
#include <QString>

class QWidget;

namespace tallimor {

class AppDialog;
class ProviderContainer;

// Records a payment or refund on an invoice: amount (prefilled with `suggestedCents` when
// that is at least a cent), method, reference, note and the refund switch. Save closes the
// dialog, then stores the payment as an action of the window (ActionRunner), so a failure
// is told even once `from` has gone; every provider refreshes either way. An amount of 0
// or less, or one that does not read, keeps the dialog open with the reason under the
// amount.
AppDialog* showRecordPaymentDialog(QWidget* from, ProviderContainer& container, qint64 suggestedCents,
                                   const QString& invoiceId);

} // namespace tallimor

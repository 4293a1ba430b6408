#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

class AppDialog;
class ProviderContainer;

// Records a payment or refund on an invoice: amount (prefilled with `suggestedCents` when
// that is at least a cent), method, reference, note and the refund switch. Save stores it
// and every provider refreshes. An amount of 0 or less, or one that does not read, keeps
// the dialog open with the reason under the amount. `onDone` learns whether something was
// stored.
AppDialog* showRecordPaymentDialog(QWidget* from, ProviderContainer& container, qint64 suggestedCents,
                                   const QString& invoiceId, std::function<void(bool stored)> onDone = {});

} // namespace tallimor

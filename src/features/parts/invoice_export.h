#pragma once
#include <QString>

class QWidget;

namespace tallimor {

class ProviderContainer;

// Shows an invoice's PDF in the document sheet over the window of `from`. The records are
// read on the database thread and the PDF is made on a pool thread, so the UI thread waits
// on neither. An invoice that is gone, or whose customer is, shows nothing; a failure goes
// to the handler for unhandled errors. Nothing happens once `from` is gone.
void exportInvoicePdf(QWidget* from, ProviderContainer& container, const QString& invoiceId);

// The same for the rental agreement of a rental (its newest one): agreements are read by
// their rental.
void exportAgreementPdf(QWidget* from, ProviderContainer& container, const QString& rentalId);

} // namespace tallimor

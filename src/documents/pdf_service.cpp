/*
 * Each function builds the whole PDF in memory and then calls `share` once with the bytes and a
 * file name, so a document that fails to build is never shared.
 */
#include "documents/pdf_service.h"

#include "documents/agreement_document.h"
#include "documents/invoice_document.h"

namespace tallimor::PdfService {

void shareInvoice(const BusinessProfile& profile, const Customer& customer, const Invoice& invoice,
                  const QList<InvoiceLine>& lines, const Share& share)
{
    const QByteArray bytes = invoiceDocument(profile, customer, invoice, lines);
    share(bytes, invoiceDocumentFileName(invoice));
}

void shareAgreement(const SignedAgreement& agreement, const BusinessProfile& profile, const Share& share)
{
    const QByteArray bytes = agreementDocument(agreement, profile);
    share(bytes, agreementDocumentFileName(agreement));
}

void shareLabelSheet(const LabelSheetLayout& layout, const QList<ItemLabel>& labels, const Share& share,
                     const LabelProgress& progress)
{
    // `progress` goes to the sheet builder alone; the sharing that follows is not reported through
    // it.
    const QByteArray bytes = labelSheetDocument(layout, labels, progress);
    share(bytes, labelSheetFileName());
}

} // namespace tallimor::PdfService

#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace tallimor {

struct BusinessProfile;
struct Customer;
struct Invoice;
struct InvoiceLine;

// "RECEIPT" once something is billed and all of it is paid, else "INVOICE".
QString invoiceDocumentTitle(const Invoice& invoice);
// "INV-1001.pdf": the invoice number as it is, which may not suit a file system yet.
QString invoiceDocumentFileName(const Invoice& invoice);

// The invoice as a PDF: business and title, who is billed, the lines, the totals and the
// notes. Payments are not listed. Throws std::runtime_error when the PDF cannot be written.
QByteArray invoiceDocument(const BusinessProfile& profile, const Customer& customer, const Invoice& invoice,
                           const QList<InvoiceLine>& lines);
// The same pages painted on `device` (a printer). Throws std::runtime_error when it fails.
void paintInvoice(QPagedPaintDevice& device, const BusinessProfile& profile, const Customer& customer,
                  const Invoice& invoice, const QList<InvoiceLine>& lines);

} // namespace tallimor

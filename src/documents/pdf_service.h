#pragma once
#include "documents/label_sheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace tallimor {

struct BusinessProfile;
struct Customer;
struct Invoice;
struct InvoiceLine;
struct SignedAgreement;

// Turns an invoice, a rental agreement or item label sheets into a PDF and hands it, with
// its file name, to the program's share-or-save facility (the document sheet, in the
// program). Keeps nothing between calls. A failure to make the PDF, or of `share`, reaches
// the caller as thrown.
namespace PdfService {

using Share = std::function<void(const QByteArray& bytes, const QString& fileName)>;

void shareInvoice(const BusinessProfile& profile, const Customer& customer, const Invoice& invoice,
                  const QList<InvoiceLine>& lines, const Share& share);
void shareAgreement(const SignedAgreement& agreement, const BusinessProfile& profile, const Share& share);
void shareLabelSheet(const LabelSheetLayout& layout, const QList<ItemLabel>& labels, const Share& share,
                     const LabelProgress& progress = {});

} // namespace PdfService
} // namespace tallimor

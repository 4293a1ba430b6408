#pragma once
#include <QByteArray>
#include <QString>

class QPagedPaintDevice;

namespace tallimor {

struct BusinessProfile;
struct SignedAgreement;

// "agreement-<id>.pdf".
QString agreementDocumentFileName(const SignedAgreement& agreement);

// The rental agreement as a PDF: the business, the agreement's own text with its line
// breaks, the signature image above a rule once signed (signatureImage: as the signing page
// shows it), then under the rule who signs, when they signed (once signed) and which
// template version it came from. Throws std::runtime_error when the PDF cannot be written.
QByteArray agreementDocument(const SignedAgreement& agreement, const BusinessProfile& profile);
// The same pages painted on `device` (a printer). Throws std::runtime_error when it fails.
void paintAgreement(QPagedPaintDevice& device, const SignedAgreement& agreement, const BusinessProfile& profile);

} // namespace tallimor

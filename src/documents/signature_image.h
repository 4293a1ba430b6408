#pragma once
#include <QImage>
#include <QString>

namespace tallimor {

struct SignedAgreement;

// "sig-<agreement id>.png", the signature image's name in the files folder.
QString signatureFileName(const QString& agreementId);

// The signature of a signed agreement as the signing page and the agreement's PDF show it:
// read from the files folder of this shop (filesFolderFile), where the stored path leads
// there, else by its name there. Null when the agreement is unsigned, or the image is not
// in this shop's files folder or cannot be read.
QImage signatureImage(const SignedAgreement& agreement);

} // namespace tallimor

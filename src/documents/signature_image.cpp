/*
 * Names a signature's PNG after its agreement's id and loads it, giving filesFolderFile that name
 * beside the stored path; an empty answer becomes a null image.
 */
#include "documents/signature_image.h"

#include "core/file_store.h"
#include "data/models/signed_agreement.h"

namespace tallimor {

QString signatureFileName(const QString& agreementId)
{
    return QStringLiteral("sig-") + agreementId + QStringLiteral(".png");
}

QImage signatureImage(const SignedAgreement& agreement)
{
    if (!agreement.isSigned())
        return {};
    const QString file = filesFolderFile(agreement.signaturePngPath, signatureFileName(agreement.id));
    return file.isEmpty() ? QImage() : QImage(file, "PNG");
}

} // namespace tallimor

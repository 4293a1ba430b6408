#pragma once
#include "data/models/signed_agreement.h"
#include "documents/signature_image.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <optional>

namespace tallimor {

class Providers;

// What the signing page shows: the rental's agreement and, once signed, its signature.
struct PreparedAgreement {
    std::optional<SignedAgreement> agreement;
    // Made by this opening, from the default template.
    bool created = false;
    // Null when unsigned, or when this shop holds no readable image of it (signatureImage).
    QImage signature;
};

// The rental's newest agreement or, when it has none, one filled from the default template
// and stored. One task on the database thread, so two openings never make two agreements.
// None when the rental, its customer or every template is missing.
QFuture<PreparedAgreement> prepareAgreement(Providers& providers, const QString& rentalId);

// Writes the signature image through the file store, then signs the agreement with it and
// `signerName`, as one task on the database thread. Refuses, in the owner's words, an
// agreement that is gone or already signed, and an image that cannot be written: the
// agreement then stays unsigned, and no image file of it is left behind.
QFuture<void> signAgreement(Providers& providers, const QString& agreementId, const QByteArray& png,
                            const QString& signerName);

} // namespace tallimor

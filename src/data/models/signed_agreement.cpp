#include "data/models/signed_agreement.h"

#include "data/models/row_reader.h"

namespace tallimor {

SignedAgreement SignedAgreement::fromMap(const Row& row)
{
    SignedAgreement a;
    a.id = read::requiredText(row, QStringLiteral("id"));
    a.rentalId = read::requiredText(row, QStringLiteral("rental_id"));
    a.customerId = read::requiredText(row, QStringLiteral("customer_id"));
    a.templateId = read::text(row, QStringLiteral("template_id"));
    a.templateName = read::text(row, QStringLiteral("template_name"));
    a.templateVersion = read::integer(row, QStringLiteral("template_version"), 1);
    a.filledBody = read::text(row, QStringLiteral("filled_body"));
    a.signerName = read::text(row, QStringLiteral("signer_name"));
    a.signaturePngPath = read::text(row, QStringLiteral("signature_png_path"));
    a.signedAt = read::optionalDate(row, QStringLiteral("signed_at"));
    a.createdAt = read::timestamp(row, QStringLiteral("created_at"));
    return a;
}

Row SignedAgreement::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("rental_id"), rentalId},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("template_id"), templateId},
        {QStringLiteral("template_name"), templateName},
        {QStringLiteral("template_version"), templateVersion},
        {QStringLiteral("filled_body"), filledBody},
        {QStringLiteral("signer_name"), signerName},
        {QStringLiteral("signature_png_path"), signaturePngPath},
        {QStringLiteral("signed_at"), write::date(signedAt)},
        {QStringLiteral("created_at"), write::date(createdAt)},
    };
}

} // namespace tallimor

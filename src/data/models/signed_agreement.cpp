/*
 * Carries a filled agreement between its database row and the SignedAgreement record. fromRow
 * reads by the places resolved from columns(), with the enum as the index into them, while toMap
 * writes by column name. The same record serves before and after signing, so the signing fields
 * have to survive the round trip while still unset.
 */
#include "data/models/signed_agreement.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
// Each value is the index of its name in kColumns, so insert a new column at the same point in
// both and keep ColumnCount last.
enum Column { Id, RentalId, CustomerId, TemplateId, TemplateName, TemplateVersion, FilledBody, SignerName,
    SignaturePngPath, SignedAt, CreatedAt, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("rental_id"),
    QLatin1String("customer_id"),
    QLatin1String("template_id"),
    QLatin1String("template_name"),
    QLatin1String("template_version"),
    QLatin1String("filled_body"),
    QLatin1String("signer_name"),
    QLatin1String("signature_png_path"),
    QLatin1String("signed_at"),
    QLatin1String("created_at"),
};

} // namespace

SignedAgreement SignedAgreement::fromMap(const Row& row)
{
    return readRecord<SignedAgreement>(row);
}

std::span<const QLatin1String> SignedAgreement::columns()
{
    return kColumns;
}

SignedAgreement SignedAgreement::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    SignedAgreement a;
    a.id = read::requiredText(row, at[col::Id]);
    a.rentalId = read::requiredText(row, at[col::RentalId]);
    a.customerId = read::requiredText(row, at[col::CustomerId]);
    // From here the template's details are read without being required, unlike the three ids
    // above.
    a.templateId = read::text(row, at[col::TemplateId]);
    a.templateName = read::text(row, at[col::TemplateName]);
    // The 1 matches the default in the struct and the version a new template starts with.
    a.templateVersion = read::integer(row, at[col::TemplateVersion], 1);
    a.filledBody = read::text(row, at[col::FilledBody]);
    a.signerName = read::text(row, at[col::SignerName]);
    a.signaturePngPath = read::text(row, at[col::SignaturePngPath]);
    // Optional because an agreement is stored before it is signed; isSigned() depends on the
    // absence being kept.
    a.signedAt = read::optionalDate(row, at[col::SignedAt]);
    a.createdAt = read::timestamp(row, at[col::CreatedAt]);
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

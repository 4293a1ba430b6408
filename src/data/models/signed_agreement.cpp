/*
 * Maps each member of SignedAgreement to its column, for the macro at the end to take with the
 * table name.
 */
#include "data/models/signed_agreement.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using A = SignedAgreement;
// Rental and customer are declared as references to their tables; template_id is a plain column
// that names no table.
constexpr std::array kFields{
    column<&A::id>("id", Key),
    column<&A::rentalId>("rental_id").refersTo("rentals", true),
    column<&A::customerId>("customer_id").refersTo("customers"),
    column<&A::templateId>("template_id"),
    column<&A::templateName>("template_name"),
    column<&A::templateVersion>("template_version"),
    column<&A::filledBody>("filled_body"),
    column<&A::signerName>("signer_name"),
    column<&A::signaturePngPath>("signature_png_path"),
    column<&A::signedAt>("signed_at"),
    column<&A::createdAt>("created_at"),
};

} // namespace

TALLIMOR_STORED_RECORD(SignedAgreement, "signed_agreements", kFields)

} // namespace tallimor

#pragma once
#include "data/models/agreement_template.h"
#include "data/models/signed_agreement.h"

#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;
struct BusinessProfile;
struct Customer;
struct Rental;
struct RentalItem;

// Agreement templates and the agreements filled from them. A filled agreement keeps its
// own copy of the text, template name and version, so template edits never reach it.
// Synchronous: call it on the database thread (AppDatabase::run).
class AgreementRepository {
public:
    explicit AgreementRepository(AppDatabase& database) : m_db(database) {}

    // Defaults first, then by name ignoring case.
    QList<AgreementTemplate> templates() const;
    // The default template, else the first by name; absent when there are none.
    std::optional<AgreementTemplate> defaultTemplate() const;
    // An empty id makes a new template at version 1; every later save adds 1. Saving as
    // default clears the flag everywhere else, in the same transaction.
    AgreementTemplate saveTemplate(const AgreementTemplate& tmpl) const;
    void deleteTemplate(const QString& templateId) const;

    // Fills the template's placeholders for the rental and stores the unsigned agreement.
    SignedAgreement generateForRental(const BusinessProfile& profile, const Customer& customer,
                                      qint64 invoiceTotalCents, const QList<RentalItem>& lines,
                                      const Rental& rental, const AgreementTemplate& tmpl) const;
    // The newest agreement of the rental.
    std::optional<SignedAgreement> forRental(const QString& rentalId) const;
    // One agreement by its id; absent once its rental was deleted.
    std::optional<SignedAgreement> agreementById(const QString& agreementId) const;
    void attachSignature(const QString& agreementId, const QString& signaturePath, const QString& signerName) const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor

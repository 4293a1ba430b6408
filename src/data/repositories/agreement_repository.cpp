/*
 * Stores agreement templates and fills them into agreements for rentals. generateForRental takes a
 * template the caller has picked, for instance through defaultTemplate, fills its body in memory
 * and inserts the result unsigned; attachSignature later updates that row by its id, and forRental
 * or agreementById reads it back. The database reference is the only state, and saveTemplate alone
 * opens a transaction, because it may write twice.
 */
#include "data/repositories/agreement_repository.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"
#include "data/models/row_reader.h"
#include "data/repositories/repository_support.h"
#include "data/transaction.h"

#include <QStringList>
#include <utility>

namespace tallimor {
namespace {

const QString kTemplates = QStringLiteral("agreement_templates");
const QString kAgreements = QStringLiteral("signed_agreements");

// Replaced one after the other, so a value inserted early is itself subject to the later
// placeholders; anything else in double braces stays as written.
QString fillPlaceholders(const QString& body, const BusinessProfile& profile, const Customer& customer,
                         qint64 invoiceTotalCents, const QList<RentalItem>& lines, const Rental& rental)
{
    // Names are joined in the order of the lines, so lines for a drill and a ladder read "Drill,
    // Ladder"; with no lines the placeholder becomes empty text.
    QStringList itemNames;
    for (const RentalItem& line : lines)
        itemNames << line.itemName;
    const QString businessName = profile.businessName.isEmpty() ? QStringLiteral("Your business") : profile.businessName;

    // The order of this list affects the result: a value is scanned for the placeholders below its
    // own entry, not for those above it.
    const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("{{customer_name}}"), customer.name},
        {QStringLiteral("{{business_name}}"), businessName},
        {QStringLiteral("{{item_name}}"), itemNames.join(QStringLiteral(", "))},
        {QStringLiteral("{{rental_start}}"), dates::formatDate(rental.startDate)},
        {QStringLiteral("{{return_date}}"), dates::formatDate(rental.dueDate)},
        {QStringLiteral("{{deposit_amount}}"), Money::format(rental.depositCents)},
        {QStringLiteral("{{invoice_total}}"), Money::format(invoiceTotalCents)},
        {QStringLiteral("{{date_today}}"), dates::formatDate(Clock::now())},
    };
    QString filled = body;
    for (const auto& [placeholder, value] : replacements)
        filled.replace(placeholder, value);
    return filled;
}

} // namespace

QList<AgreementTemplate> AgreementRepository::templates() const
{
    // Q_ASSERT is compiled out of release builds, so keeping to the database thread is up to the
    // caller.
    Q_ASSERT(m_db.isOnDatabaseThread());
    QueryOptions options;
    options.orderBy = QStringLiteral("is_default DESC, name COLLATE NOCASE ASC");
    return repo::records<AgreementTemplate>(m_db, kTemplates, options);
}

std::optional<AgreementTemplate> AgreementRepository::defaultTemplate() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QueryOptions options;
    options.where = QStringLiteral("is_default = 1");
    options.limit = 1;
    const Rows rows = m_db.query(kTemplates, options);
    if (!rows.isEmpty())
        return AgreementTemplate::fromMap(rows.first());
    // With no template flagged, the flag no longer separates the rows, so the first of templates()
    // is the first by name.
    const QList<AgreementTemplate> all = templates();
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

AgreementTemplate AgreementRepository::saveTemplate(const AgreementTemplate& tmpl) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const bool isNew = tmpl.id.isEmpty();
    AgreementTemplate stored = tmpl;
    stored.id = isNew ? newId() : tmpl.id;
    // The number counts on from the copy passed in, not from the stored row: a template handed
    // over at version 3 is stored as 4.
    stored.version = isNew ? 1 : tmpl.version + 1;
    stored.updatedAt = Clock::now();

    // One transaction: a new default never stands beside the old one.
    Transaction txn(m_db);
    if (isNew) {
        txn.insert(kTemplates, stored.toMap());
    } else {
        repo::updateById(txn, kTemplates, stored.toMap(), stored.id);
    }
    // Saving a template that is not the default leaves the other flags alone, so there may be no
    // default at all; defaultTemplate allows for that.
    if (stored.isDefault)
        txn.update(kTemplates, {{QStringLiteral("is_default"), 0}}, QStringLiteral("id <> ?"), {stored.id});
    txn.commit();
    // Callers should go on with this copy: it carries the new id and version, which the argument
    // lacks.
    return stored;
}

void AgreementRepository::deleteTemplate(const QString& templateId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // No other template is made the default in its place.
    m_db.remove(kTemplates, QStringLiteral("id = ?"), {templateId});
}

SignedAgreement AgreementRepository::generateForRental(const BusinessProfile& profile, const Customer& customer,
                                                       qint64 invoiceTotalCents, const QList<RentalItem>& lines,
                                                       const Rental& rental, const AgreementTemplate& tmpl) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    SignedAgreement agreement;
    agreement.id = newId();
    agreement.rentalId = rental.id;
    agreement.customerId = customer.id;
    agreement.templateId = tmpl.id;
    agreement.templateName = tmpl.name;
    agreement.templateVersion = tmpl.version;
    agreement.filledBody = fillPlaceholders(tmpl.body, profile, customer, invoiceTotalCents, lines, rental);
    // Only a first value: attachSignature overwrites it with the name given at signing. The
    // signing time and image path stay unset here, so isSigned() is false.
    agreement.signerName = customer.name;
    agreement.createdAt = Clock::now();
    // Each call adds a row, even for a rental that already has an agreement; forRental then
    // returns the one created last.
    m_db.insert(kAgreements, agreement.toMap());
    return agreement;
}

std::optional<SignedAgreement> AgreementRepository::forRental(const QString& rentalId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QueryOptions options;
    options.where = QStringLiteral("rental_id = ?");
    options.whereArgs = {rentalId};
    options.orderBy = QStringLiteral("created_at DESC");
    options.limit = 1;
    const Rows rows = m_db.query(kAgreements, options);
    if (rows.isEmpty())
        return std::nullopt;
    return SignedAgreement::fromMap(rows.first());
}

std::optional<SignedAgreement> AgreementRepository::agreementById(const QString& agreementId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return repo::byId<SignedAgreement>(m_db, kAgreements, agreementId);
}

void AgreementRepository::attachSignature(const QString& agreementId, const QString& signaturePath,
                                          const QString& signerName) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // All three columns change in one statement, so a reader never finds a signing time without
    // its image path. The filled text is not touched, an unknown id changes nothing, and a second
    // call replaces the earlier signature's details.
    m_db.update(kAgreements,
                {{QStringLiteral("signer_name"), signerName},
                 {QStringLiteral("signature_png_path"), signaturePath},
                 {QStringLiteral("signed_at"), write::date(Clock::now())}},
                QStringLiteral("id = ?"), {agreementId});
}

} // namespace tallimor

/*
 * Finds or makes a rental's agreement, and attaches a signature to one. Both functions return the
 * future of a single task on the app database, which works with repositories taken from the
 * providers beforehand. signAgreement() refuses with a RefusedChange that carries a sentence for
 * the owner, while prepareAgreement() reports missing data by an empty agreement.
 */
#include "features/agreements/agreement_signing.h"

#include "core/file_store.h"
#include "data/models/agreement_template.h"
#include "data/models/business_profile.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "registry/providers.h"

#include <QFile>
#include <QtDebug>

namespace tallimor {

QFuture<PreparedAgreement> prepareAgreement(Providers& providers, const QString& rentalId)
{
    return providers.appDatabase().run(
        [agreements = providers.agreementRepoProvider.get(), rentals = providers.rentalRepoProvider.get(),
         customers = providers.customerRepoProvider.get(), settings = providers.settingsRepoProvider.get(),
         rentalId](AppDatabase&) {
            PreparedAgreement prepared;
            prepared.agreement = agreements->forRental(rentalId);
            // An existing agreement is used as it is, so opening the page again does not make a
            // second one. A missing rental, template or customer leaves `agreement` empty and
            // `created` at its default.
            if (!prepared.agreement) {
                const std::optional<RentalWithDetails> details = rentals->details(rentalId);
                const std::optional<AgreementTemplate> tmpl = agreements->defaultTemplate();
                const BusinessProfile profile = settings->get();
                if (details && tmpl) {
                    if (const std::optional<Customer> customer = customers->byId(details->rental.customerId)) {
                        // A rental without an invoice is filled in with a total of 0; an invoice
                        // of 12500 cents passes 12500.
                        const qint64 total = details->invoice ? details->invoice->totalCents : 0;
                        prepared.agreement = agreements->generateForRental(profile, *customer, total, details->items,
                                                                           details->rental, *tmpl);
                        prepared.created = true;
                    }
                }
            }
            // Read here, off the UI thread, like everything else the page needs.
            if (prepared.agreement)
                prepared.signature = signatureImage(*prepared.agreement);
            return prepared;
        });
}

QFuture<void> signAgreement(Providers& providers, const QString& agreementId, const QByteArray& png,
                            const QString& signerName)
{
    return providers.appDatabase().run([agreements = providers.agreementRepoProvider.get(), agreementId, png,
                                        signerName](AppDatabase&) {
        // Nothing else writes while this task runs: what is checked here still holds when
        // the signature is attached.
        const std::optional<SignedAgreement> current = agreements->agreementById(agreementId);
        // Both tests come before the file is written, so a refused signature leaves no image
        // behind.
        if (!current)
            throw RefusedChange(QStringLiteral("This agreement no longer exists: its rental was deleted. Nothing was signed."));
        if (current->isSigned())
            throw RefusedChange(QStringLiteral("This agreement is already signed."));
        QString path;
        try {
            path = saveFileBytes(signatureFileName(agreementId), png);
        } catch (const FileStoreError& error) {
            // The log gets the technical cause, the owner a sentence on what to check. Nothing has
            // been attached at this point, so the agreement stays unsigned.
            qWarning("Signature image not written: %s", error.what());
            throw RefusedChange(QStringLiteral("The signature could not be saved, so the agreement is not signed. "
                                               "Check that the Tallimor folder in your documents can be written to "
                                               "and has free space."));
        }
        // The image is written first because attaching needs its path. If attaching fails, the
        // file is removed and the bare throw passes the original exception on to the future.
        try {
            agreements->attachSignature(agreementId, path, signerName);
        } catch (...) {
            // An image no agreement points at would only be clutter.
            QFile::remove(path);
            throw;
        }
    });
}

} // namespace tallimor

/*
 * Reads all the records a PDF needs in one database run, makes the document from them on a pool
 * thread and shows it. The two exports differ only in what they read and in the functions that lay
 * it out; shareWhenRead carries the rest through two steps, each continued by whenFinished with
 * `from` as its context. The painter for a printer works on the same records as the PDF and joins
 * the document at the end.
 */
#include "features/parts/invoice_export.h"

#include "data/app_database.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/settings_repository.h"
#include "documents/agreement_document.h"
#include "documents/invoice_document.h"
#include "documents/pdf_service.h"
#include "features/parts/document_export.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/unhandled_error.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace tallimor {
namespace {

struct InvoiceRecords {
    BusinessProfile profile;
    Customer customer;
    Invoice invoice;
    QList<InvoiceLine> lines;
};

struct AgreementRecords {
    SignedAgreement agreement;
    BusinessProfile profile;
};

// Once `read` has the records (none: nothing to show), makes the PDF on a pool thread with
// `share` and shows it over `from`.
template <typename Records>
void shareWhenRead(QWidget* from, QFuture<std::optional<Records>> read,
                   std::function<void(const Records&, const PdfService::Share&)> share,
                   std::function<void(const Records&, QPagedPaintDevice&)> paint)
{
    // The lambda holds `from` as a plain pointer, so it relies on whenFinished not running it once
    // that widget is gone.
    whenFinished(read, from, [from, share = std::move(share), paint = std::move(paint)](QFuture<std::optional<Records>> done) {
        std::optional<Records> records;
        try {
            records = done.result();
        } catch (...) {
            // An exception from the read comes out of result() and is reported here; no document
            // is begun.
            reportUnhandledError(from, std::current_exception());
            return;
        }
        if (!records)
            return;
        // This copy has to be taken before the records are moved into the maker below; the other
        // way round, the printer would get emptied ones.
        PagePainter print = [records = *records, paint](QPagedPaintDevice& device) { paint(records, device); };
        QFuture<MadeDocument> made = makeDocument(
            [records = std::move(*records), share](const PdfService::Share& to, const MakeProgress&) {
                share(records, to);
            });
        whenFinished(made, from, [from, print = std::move(print)](QFuture<MadeDocument> finished) {
            // A maker that failed does not throw here: makeDocument has put its exception in the
            // result, and showMadeDocument reports it.
            MadeDocument document = finished.result();
            // makeDocument leaves the painter unset, so it is added to this local copy.
            document.paint = print;
            showMadeDocument(from, document);
        });
    });
}

} // namespace

void exportInvoicePdf(QWidget* from, ProviderContainer& container, const QString& invoiceId)
{
    const Providers& providers = container.providers();
    // The repositories are fetched before the run, so the read itself does not go through the
    // providers on the database thread.
    QFuture<std::optional<InvoiceRecords>> read = container.appDatabase().run(
        [billing = providers.billingRepoProvider.get(), settings = providers.settingsRepoProvider.get(),
         customers = providers.customerRepoProvider.get(), invoiceId](AppDatabase&) -> std::optional<InvoiceRecords> {
            std::optional<Invoice> invoice = billing->byId(invoiceId);
            if (!invoice)
                return std::nullopt;
            BusinessProfile profile = settings->get();
            // The customer's id is known only from the invoice, which is why the invoice is read
            // first.
            std::optional<Customer> customer = customers->byId(invoice->customerId);
            if (!customer)
                return std::nullopt;
            // The lines are looked up by the captured id, because the invoice has already been
            // moved from when this last member is initialised.
            return InvoiceRecords{std::move(profile), std::move(*customer), std::move(*invoice),
                                  billing->linesFor(invoiceId)};
        });
    shareWhenRead<InvoiceRecords>(from, read, [](const InvoiceRecords& records, const PdfService::Share& share) {
        PdfService::shareInvoice(records.profile, records.customer, records.invoice, records.lines, share);
    }, [](const InvoiceRecords& records, QPagedPaintDevice& device) {
        paintInvoice(device, records.profile, records.customer, records.invoice, records.lines);
    });
}

void exportAgreementPdf(QWidget* from, ProviderContainer& container, const QString& rentalId)
{
    const Providers& providers = container.providers();
    QFuture<std::optional<AgreementRecords>> read = container.appDatabase().run(
        [agreements = providers.agreementRepoProvider.get(), settings = providers.settingsRepoProvider.get(),
         rentalId](AppDatabase&) -> std::optional<AgreementRecords> {
            std::optional<SignedAgreement> agreement = agreements->forRental(rentalId);
            if (!agreement)
                return std::nullopt;
            return AgreementRecords{std::move(*agreement), settings->get()};
        });
    shareWhenRead<AgreementRecords>(from, read, [](const AgreementRecords& records, const PdfService::Share& share) {
        PdfService::shareAgreement(records.agreement, records.profile, share);
    }, [](const AgreementRecords& records, QPagedPaintDevice& device) {
        paintAgreement(device, records.agreement, records.profile);
    });
}

} // namespace tallimor

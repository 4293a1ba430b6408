/*
 * Makes the shop's documents in memory, then writes each as a PDF with a PNG of its first page.
 * The work has two stages: makeDocuments runs inside AppDatabase::run and returns plain bytes, and
 * writeDocumentShots does the file work afterwards without the database. Empty bytes are the
 * signal between them that the shop lacks what a document needs. One document's failure to be
 * written or pictured does not stop the next.
 */
#include "document_shots.h"

#include "data/app_database.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/settings_repository.h"
#include "documents/pdf_service.h"
#include "core/item_qr_payload.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <functional>
#include <optional>

namespace tallimor::screens {
namespace {

constexpr int kLongInvoiceLines = 200;
// PDF sizes are in points, 72 to the inch, so a Letter page of 612 x 792 points becomes 850 x 1100
// pixels.
constexpr qreal kPictureDpi = 100;

struct Document {
    QString stem;       // "document-invoice"
    QByteArray pdf;     // empty when the shop has nothing of the kind
    QString missing;    // what the shop lacks then
};

struct Made {
    QByteArray pdf;
    QString fileName;
};

// Turns PdfService's callback style into a return value. The callback writes to a local by
// reference, so `make` must call it before returning; if it is never called, the bytes stay empty.
Made share(const std::function<void(const PdfService::Share&)>& make)
{
    Made made;
    make([&made](const QByteArray& bytes, const QString& fileName) {
        made.pdf = bytes;
        made.fileName = fileName;
    });
    return made;
}

QByteArray invoicePdf(AppDatabase& db, const Invoice& invoice, const QList<InvoiceLine>& lines)
{
    // An invoice whose customer is not found gives empty bytes, which the caller reports as a
    // missing document.
    const std::optional<Customer> customer = CustomerRepository(db).byId(invoice.customerId);
    if (!customer)
        return {};
    const BusinessProfile profile = SettingsRepository(db).get();
    return share([&](const PdfService::Share& to) { PdfService::shareInvoice(profile, *customer, invoice, lines, to); }).pdf;
}

// 200 lines of the shop's own stock on the bill of the discounted invoice's customer, with
// the shop's tax: a long invoice as it could be, kept out of the database.
QByteArray longInvoicePdf(AppDatabase& db, const Invoice& base)
{
    const QList<InventoryItem> items = InventoryRepository(db).all();
    if (items.isEmpty())
        return {};
    const BusinessProfile profile = SettingsRepository(db).get();
    QList<DraftLine> drafts;
    QList<InvoiceLine> lines;
    for (int i = 0; i < kLongInvoiceLines; ++i) {
        const InventoryItem& item = items.at(i % items.size());
        InvoiceLine line;
        line.description = item.name;
        // Quantities cycle 1, 2, 3, so line totals differ even for the same item.
        line.quantity = 1 + i % 3;
        // Items without a rental rate are billed at their sale price.
        line.unitPriceCents = item.rentalRateCents > 0 ? item.rentalRateCents : item.salePriceCents;
        lines << line;
        // The draft copies the printed line's values, so the computed totals agree with the lines
        // shown.
        drafts << DraftLine{line.description, line.quantity, line.unitPriceCents, line.kind};
    }
    const BillingRepository::Totals totals = BillingRepository::computeTotals(drafts, base.discountCents, profile.taxRateBps);
    // Starting from a copy keeps the customer, the discount and whatever else is not replaced
    // below. The next invoice number is only read from the profile, not advanced.
    Invoice invoice = base;
    invoice.number = profile.invoicePrefix + QString::number(profile.nextInvoiceNumber);
    invoice.subtotalCents = totals.subtotalCents;
    invoice.taxCents = totals.taxCents;
    invoice.feesCents = totals.feesCents;
    invoice.totalCents = totals.totalCents;
    invoice.paidCents = 0;
    invoice.notes = profile.invoiceTerms;
    return invoicePdf(db, invoice, lines);
}

// Adds an entry for every kind of document, with empty bytes where the shop has none, so that the
// caller can name what is lacking.
QList<Document> makeDocuments(AppDatabase& db, const QString& rentalId)
{
    const BillingRepository billing(db);
    const QList<Invoice> invoices = billing.all();
    const auto first = [&invoices](const std::function<bool(const Invoice&)>& wanted) -> std::optional<Invoice> {
        for (const Invoice& invoice : invoices) {
            if (wanted(invoice))
                return invoice;
        }
        return std::nullopt;
    };
    QList<Document> documents;

    // This invoice also serves as the base of the long one, so without it both are missing.
    const std::optional<Invoice> discounted = first([](const Invoice& i) { return i.discountCents > 0 && i.taxCents > 0; });
    documents << Document{QStringLiteral("document-invoice"),
                          discounted ? invoicePdf(db, *discounted, billing.linesFor(discounted->id)) : QByteArray(),
                          QStringLiteral("an invoice with a discount and tax")};
    // The total must be above zero, otherwise an empty invoice would pass as paid, 0 being at
    // least 0.
    const std::optional<Invoice> paid = first([](const Invoice& i) { return i.totalCents > 0 && i.paidCents >= i.totalCents; });
    documents << Document{QStringLiteral("document-receipt"),
                          paid ? invoicePdf(db, *paid, billing.linesFor(paid->id)) : QByteArray(),
                          QStringLiteral("a paid invoice")};
    documents << Document{QStringLiteral("document-long-invoice"),
                          discounted ? longInvoicePdf(db, *discounted) : QByteArray(),
                          QStringLiteral("stock and a customer for a long invoice")};

    const std::optional<SignedAgreement> agreement = AgreementRepository(db).forRental(rentalId);
    QByteArray agreementPdf;
    // An agreement that exists but is unsigned is treated like none at all.
    if (agreement && agreement->isSigned()) {
        const BusinessProfile profile = SettingsRepository(db).get();
        agreementPdf = share([&](const PdfService::Share& to) { PdfService::shareAgreement(*agreement, profile, to); }).pdf;
    }
    documents << Document{QStringLiteral("document-agreement"), agreementPdf, QStringLiteral("a signed agreement")};

    // The shop's stock on the Letter sheet of 30, as the inventory list prints it.
    QList<ItemLabel> labels;
    for (const InventoryItem& item : InventoryRepository(db).all())
        labels << ItemLabel{itemQrPayload(item.id), item.name, item.sku};
    QByteArray labelsPdf;
    if (!labels.isEmpty()) {
        labelsPdf = share([&](const PdfService::Share& to) {
                        PdfService::shareLabelSheet(labelSheetLayouts().first(), labels, to);
                    }).pdf;
    }
    documents << Document{QStringLiteral("document-labels"), labelsPdf, QStringLiteral("items for a label sheet")};
    return documents;
}

// The first page on white, at kPictureDpi.
QImage firstPage(const QByteArray& pdf)
{
    // The document reads from this buffer while it is open, so the buffer is declared first and
    // thus destroyed last.
    QBuffer source;
    source.setData(pdf);
    source.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&source);
    // The null image returned here is what the caller tests to report a failed picture.
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return {};
    const QSizeF points = document.pagePointSize(0);
    const QSize size = (points * kPictureDpi / 72.0).toSize();
    const QImage page = document.render(0, size);
    // The rendered page can be transparent where the PDF paints nothing. Drawing it over a white,
    // opaque image gives it the look of paper.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, page);
    return picture;
}

} // namespace

QStringList writeDocumentShots(AppDatabase& database, const QString& rentalId, const QDir& out, QStringList& problems)
{
    QList<Document> documents;
    try {
        // result() waits for the work and rethrows what it threw. The documents are made as one
        // batch, so a single exception loses all of them and nothing is written.
        documents = database.run([rentalId](AppDatabase& db) { return makeDocuments(db, rentalId); }).result();
    } catch (const std::exception& error) {
        problems << QStringLiteral("the documents could not be made: %1").arg(QString::fromUtf8(error.what()));
        return {};
    }
    QStringList written;
    for (const Document& document : documents) {
        if (document.pdf.isEmpty()) {
            problems << QStringLiteral("%1: the demo shop has no %2").arg(document.stem, document.missing);
            continue;
        }
        const QString pdfPath = out.filePath(document.stem + QStringLiteral(".pdf"));
        QFile file(pdfPath);
        // The size check catches a short write, and flush() brings out errors on bytes still held
        // in the buffer before the file is listed as written.
        if (!file.open(QIODevice::WriteOnly) || file.write(document.pdf) != document.pdf.size() || !file.flush()) {
            problems << QStringLiteral("cannot write %1").arg(pdfPath);
            continue;
        }
        // Listed before the picture is tried, so a PDF whose picture fails still counts as
        // written.
        written << pdfPath;
        const QString pngPath = out.filePath(document.stem + QStringLiteral(".png"));
        const QImage picture = firstPage(document.pdf);
        if (picture.isNull() || !picture.save(pngPath)) {
            problems << QStringLiteral("cannot picture %1 in %2").arg(pdfPath, pngPath);
            continue;
        }
        written << pngPath;
    }
    return written;
}

} // namespace tallimor::screens

/*
 * Turns an invoice with its customer and lines into pages, returned as PDF bytes or painted on a
 * device. Both ways share layOutInvoice, which runs writeInvoice twice: on a draft document, after
 * which the line table is paginated, and then on the real one with a table per page. The same
 * PagedTable goes through both passes and draws its grids at the end. Whether the document is a
 * receipt is decided in invoiceDocumentTitle alone, and the facts, totals and notes follow that
 * answer.
 */
#include "documents/invoice_document.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "documents/document_blocks.h"
#include "documents/paged_table.h"
#include "documents/pdf_page.h"
#include "documents/text_formats.h"

#include <QRectF>
#include <QTextCursor>

namespace tallimor {
namespace {

using pdf::TextLine;
using pdf::textFormat;

constexpr int kNumberPoints = 14;
constexpr qreal kTotalsWidth = 220;
constexpr qreal kBelowHeader = 16;
constexpr qreal kAboveLines = 20;
constexpr qreal kAboveTotals = 12;
constexpr qreal kAboveNotes = 20;
const QColor kNotesGrey(0x61, 0x61, 0x61);

// The cells of a row must keep the order of the column headings below. The amount is worked out
// here in cents: 3 at 1250 make 3750, formatted only afterwards.
pdf::PagedTable lineTable(const QList<InvoiceLine>& lines)
{
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const InvoiceLine& line : lines) {
        rows << QStringList{line.description, QString::number(line.quantity), Money::format(line.unitPriceCents),
                            Money::format(line.quantity * line.unitPriceCents)};
    }
    return pdf::PagedTable({{QStringLiteral("Description"), Qt::AlignLeft},
                            {QStringLiteral("Qty"), Qt::AlignHCenter},
                            {QStringLiteral("Unit"), Qt::AlignRight},
                            {QStringLiteral("Amount"), Qt::AlignRight}},
                           std::move(rows));
}

QList<TextLine> billTo(const Customer& customer)
{
    QList<TextLine> lines{{QStringLiteral("Bill to"), textFormat(pdf::kBodyPoints, true)},
                          {customer.name, textFormat()}};
    // Details left empty are skipped, so the stack has no blank lines.
    for (const QString& detail : {customer.businessName, customer.email, customer.phone}) {
        if (!detail.isEmpty())
            lines << TextLine{detail, textFormat()};
    }
    return lines;
}

// Asks for the title instead of testing the amounts again, so the heading and the contents cannot
// disagree.
bool isReceipt(const Invoice& invoice) { return invoiceDocumentTitle(invoice) == QLatin1String("RECEIPT"); }

// A receipt tells of nothing left to pay: no due date, a plain "Balance", and none of the
// payment terms the invoice was issued with (its notes).
QList<TextLine> invoiceFacts(const Invoice& invoice)
{
    QList<TextLine> facts{{invoice.number, textFormat(kNumberPoints, true)},
                          {QStringLiteral("Issued ") + dates::formatDate(invoice.issueDate), textFormat()}};
    if (!isReceipt(invoice))
        facts << TextLine{QStringLiteral("Due ") + dates::formatDate(invoice.dueDate), textFormat()};
    facts << TextLine{QStringLiteral("Status: ") + label(invoice.deriveStatus()), textFormat()};
    return facts;
}

QList<InvoiceTotalRow> totalRows(const Invoice& invoice)
{
    // The rename relies on the balance being the last row; the check for an empty list is needed
    // because last() requires an element.
    QList<InvoiceTotalRow> rows = invoiceTotalRows(invoice);
    if (isReceipt(invoice) && !rows.isEmpty())
        rows.last().label = QStringLiteral("Balance");
    return rows;
}

// Writes the whole invoice into `document`, as a draft with the line table's beginning only
// or with one line table per page.
void writeInvoice(QTextDocument& document, const BusinessProfile& profile, const Customer& customer,
                  const Invoice& invoice, pdf::PagedTable& table, bool draft)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    pdf::insertHeader(cursor, profile, invoiceDocumentTitle(invoice), kBelowHeader);
    pdf::insertEdgeColumns(cursor, billTo(customer), invoiceFacts(invoice), kAboveLines);
    // The parts above the table are written alike in both passes. Anything that made them taller
    // in one pass only would move the table away from where the draft had it, and the page
    // division would no longer fit.
    if (draft)
        table.insertDraft(cursor);
    else
        table.insertPages(cursor);
    // One flag decides both the space below the totals and the notes themselves, so no gap is left
    // at the end when there are none to print.
    const bool notes = !invoice.notes.isEmpty() && !isReceipt(invoice);
    pdf::insertTotals(cursor, totalRows(invoice), kTotalsWidth, kAboveTotals, notes ? kAboveNotes : 0);
    if (notes)
        pdf::insertParagraphs(cursor, invoice.notes, textFormat(pdf::kBodyPoints, false, kNotesGrey), QTextBlockFormat());
    cursor.endEditBlock();
}

} // namespace

QString invoiceDocumentTitle(const Invoice& invoice)
{
    // A total of 10000 cents with 10000 or more paid is settled; with 9999 paid it is not. A total
    // of 0 stays an invoice, although 0 paid would cover it.
    const bool settled = invoice.totalCents >= 1 && invoice.paidCents >= invoice.totalCents;
    return settled ? QStringLiteral("RECEIPT") : QStringLiteral("INVOICE");
}

QString invoiceDocumentFileName(const Invoice& invoice) { return invoice.number + QStringLiteral(".pdf"); }

namespace {

// Lays the invoice out and hands the page, with the line table's grid drawing, to `finish`.
template <typename Finish>
auto layOutInvoice(const BusinessProfile& profile, const Customer& customer, const Invoice& invoice,
                   const QList<InvoiceLine>& lines, Finish finish)
{
    pdf::PdfPage page(invoice.number, invoice.number);
    pdf::PagedTable table = lineTable(lines);
    {
        // Written once as a draft, to learn where the line table begins.
        const std::unique_ptr<QTextDocument> draft = page.draftDocument();
        // paginate() must follow the draft write and come before the final one, which needs the
        // division into pages. The draft is released at the end of this scope.
        writeInvoice(*draft, profile, customer, invoice, table, true);
        table.paginate();
    }
    writeInvoice(page.document(), profile, customer, invoice, table, false);
    // The overlay refers to the local table, so `finish` must use it before returning and not keep
    // it. Its result is passed straight on: the bytes for a PDF, nothing when painting.
    return finish(page, [&table](QPainter& painter, const QRectF& view) { table.drawGrids(painter, view); });
}

} // namespace

QByteArray invoiceDocument(const BusinessProfile& profile, const Customer& customer, const Invoice& invoice,
                           const QList<InvoiceLine>& lines)
{
    return layOutInvoice(profile, customer, invoice, lines,
                         [](pdf::PdfPage& page, const pdf::PdfPage::Overlay& grids) { return page.finish(grids); });
}

void paintInvoice(QPagedPaintDevice& device, const BusinessProfile& profile, const Customer& customer,
                  const Invoice& invoice, const QList<InvoiceLine>& lines)
{
    layOutInvoice(profile, customer, invoice, lines,
                  [&device](pdf::PdfPage& page, const pdf::PdfPage::Overlay& grids) { page.paintOn(device, grids); });
}

} // namespace tallimor

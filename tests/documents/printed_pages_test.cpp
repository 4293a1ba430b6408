// Documents painted on a printer: a QPrinter writing a PDF at 600 dpi stands in for paper, and
// its pages are compared with the program's own PDF of the same document, as poppler reads
// both: the page size, every word and its place, and the labels' codes as drawn.
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "data/models/signed_agreement.h"
#include "documents/agreement_document.h"
#include "documents/invoice_document.h"
#include "documents/label_sheet.h"
#include "label_sheet_fixture.h"
#include "support/pdf_probe.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

using namespace tallimor;
using namespace tallimor::test;

namespace {

constexpr qreal kMm = 72 / 25.4;

// What a printer at 600 dpi would get, as the PDF its driver writes.
QByteArray printed(const std::function<void(QPrinter&)>& paint)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
    // A printer set up for other paper: the document brings its own.
    printer.setPageSize(QPageSize(QPageSize::Legal));
    paint(printer);
    QFile file(printer.outputFileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Both files hold the same pages, word for word, each within a tenth of a point.
void expectSamePages(const QByteArray& pdf, const QByteArray& paper)
{
    const PdfProbe made(pdf);
    const PdfProbe print(paper);
    EXPECT_EQ(print.info(QStringLiteral("Pages")), made.info(QStringLiteral("Pages")));
    EXPECT_EQ(print.info(QStringLiteral("Page size")), made.info(QStringLiteral("Page size")));
    const QList<PlacedWord> expected = made.words();
    const QList<PlacedWord> actual = print.words();
    ASSERT_GT(expected.size(), 10);
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected.at(i).text.toStdString());
        EXPECT_EQ(actual.at(i).page, expected.at(i).page);
        EXPECT_EQ(actual.at(i).text, expected.at(i).text);
        EXPECT_NEAR(actual.at(i).box.left(), expected.at(i).box.left(), 0.1);
        EXPECT_NEAR(actual.at(i).box.top(), expected.at(i).box.top(), 0.1);
        EXPECT_NEAR(actual.at(i).box.right(), expected.at(i).box.right(), 0.1);
    }
}

// The share of pixels that differ clearly between the two renderings of a page.
double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96;
    }
    return double(differing) / (qint64(a.width()) * a.height());
}

BusinessProfile shop()
{
    BusinessProfile profile;
    profile.businessName = QStringLiteral("Harbor Lane Party Hire");
    profile.address = QStringLiteral("9 Harbor Lane, Portland, ME 04101");
    profile.phone = QStringLiteral("(555) 201-7788");
    return profile;
}

QList<ItemLabel> labels(int count)
{
    QList<ItemLabel> made;
    for (int i = 0; i < count; ++i)
        made << ItemLabel{QStringLiteral("tallimor:item:%1").arg(1000 + i), QStringLiteral("Lantern%1").arg(i),
                          QStringLiteral("LN-%1").arg(i)};
    return made;
}

} // namespace

// A long invoice runs over pages with its line table; each page prints where the PDF has it.
TEST(PrintedPages, AnInvoiceOverTwoPagesPrintsAsItsPdf)
{
    QList<InvoiceLine> lines;
    Invoice invoice;
    invoice.number = QStringLiteral("INV-2040");
    invoice.issueDate = QDateTime(QDate(2026, 11, 3), QTime(10, 0));
    invoice.dueDate = QDateTime(QDate(2026, 11, 17), QTime(0, 0));
    for (int i = 0; i < 45; ++i) {
        InvoiceLine line;
        line.description = QStringLiteral("Folding table %1").arg(i + 1);
        line.quantity = i % 4 + 1;
        line.unitPriceCents = 1250;
        invoice.subtotalCents += line.quantity * line.unitPriceCents;
        lines << line;
    }
    invoice.totalCents = invoice.subtotalCents;
    Customer customer;
    customer.name = QStringLiteral("Grace Hopper");
    const QByteArray pdf = invoiceDocument(shop(), customer, invoice, lines);
    const QByteArray paper = printed([&](QPrinter& printer) { paintInvoice(printer, shop(), customer, invoice, lines); });
    ASSERT_NE(PdfProbe(pdf).info(QStringLiteral("Pages")), QStringLiteral("1"));
    expectSamePages(pdf, paper);
}

TEST(PrintedPages, AnAgreementPrintsAsItsPdf)
{
    SignedAgreement agreement;
    agreement.id = QStringLiteral("5be01c77");
    agreement.templateName = QStringLiteral("Event rental");
    agreement.templateVersion = 2;
    agreement.signerName = QStringLiteral("Grace Hopper");
    for (int i = 0; i < 12; ++i)
        agreement.filledBody += QStringLiteral("Clause %1. The renter returns every item clean and on time.\n").arg(i + 1);
    const QByteArray pdf = agreementDocument(agreement, shop());
    expectSamePages(pdf, printed([&](QPrinter& printer) { paintAgreement(printer, agreement, shop()); }));
}

// Labels print at 100 % from the paper's corner: text in place, and the codes drawn as in
// the PDF, square for square, on an A4 sheet whatever paper the printer was set to.
TEST(PrintedPages, LabelsPrintAtFullSizeFromThePapersCorner)
{
    const LabelSheetLayout layout = layoutOf(QStringLiteral("a4-21"));
    const QList<ItemLabel> items = labels(23);
    const QByteArray pdf = labelSheetDocument(layout, items);
    const QByteArray paper = printed([&](QPrinter& printer) { paintLabelSheet(printer, layout, items); });
    expectSamePages(pdf, paper);
    const PdfProbe made(pdf);
    const PdfProbe print(paper);
    for (int page : {1, 2}) {
        const QImage expected = made.render(page, 100);
        const QImage actual = print.render(page, 100);
        ASSERT_FALSE(expected.isNull());
        EXPECT_LT(differingShare(expected, actual), 0.002) << "page " << page;
    }
}

// The test page: one sheet of outlines where the labels are, and no text.
TEST(PrintedPages, TheTestPageOutlinesEveryLabelOfOneSheet)
{
    const LabelSheetLayout layout = layoutOf(QStringLiteral("letter-30"));
    const PdfProbe print(printed([&](QPrinter& printer) { paintLabelOutlines(printer, layout); }));
    EXPECT_EQ(print.info(QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(print.layoutText().trimmed().isEmpty());
    const int dpi = 144;
    const QImage page = print.render(1, dpi);
    ASSERT_FALSE(page.isNull());
    // Across the middle of the first row: each label's left and right edge, and white between.
    const QRectF first = layout.labelRect(0);
    const auto runs = darkRuns(page, dpi, true, first.center().y(), 0, layout.pageSize.width() - 1);
    ASSERT_EQ(runs.size(), 2 * layout.columns);
    for (int column = 0; column < layout.columns; ++column) {
        const QRectF label = layout.labelRect(column);
        EXPECT_NEAR(runs.at(2 * column).first, label.left(), 1.0);
        EXPECT_NEAR(runs.at(2 * column + 1).second, label.right(), 1.0);
    }
}

struct EdgeCase {
    const char* sheet;
    qreal edgeMm;
    bool refused;
};

class LabelSheetEdge : public ::testing::TestWithParam<EdgeCase> {};

// A sheet whose outer labels lie within the printer's unprintable edge is refused, and the
// refusal names the sheets that do fit that printer.
TEST_P(LabelSheetEdge, RefusesSheetsThatWouldLoseLabels)
{
    const EdgeCase& edge = GetParam();
    const qreal points = edge.edgeMm * kMm;
    const auto refusal = labelSheetCutByEdge(layoutOf(QLatin1String(edge.sheet)), QMarginsF(points, points, points, points));
    ASSERT_EQ(refusal.has_value(), edge.refused);
    if (!edge.refused)
        return;
    EXPECT_TRUE(refusal->startsWith(QStringLiteral("This printer cannot print within %1 mm of the edge; the outer labels "
                                                   "would be cut.")
                                        .arg(edge.edgeMm)))
        << refusal->toStdString();
    for (const LabelSheetLayout& other : labelSheetLayouts())
        EXPECT_EQ(refusal->contains(other.name), other.fitsWithin(QMarginsF(points, points, points, points)))
            << other.id.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PrintedPages, LabelSheetEdge,
                         ::testing::Values(EdgeCase{"a4-24", 4, true}, EdgeCase{"a4-4x6", 4, true},
                                           EdgeCase{"letter-30", 4, false}, EdgeCase{"a4-21", 4, false},
                                           // The Letter sheet's sides are 4.76 mm wide.
                                           EdgeCase{"letter-30", 5, true}, EdgeCase{"a4-24", 0, false}));

TEST(PrintedPages, AnEdgeWiderThanEverySheetLeavesOnlyPrintingToPdf)
{
    const qreal points = 20 * kMm;
    const auto refusal = labelSheetCutByEdge(layoutOf(QStringLiteral("a4-21")), QMarginsF(points, points, points, points));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->endsWith(QStringLiteral("Print to PDF instead."))) << refusal->toStdString();
}

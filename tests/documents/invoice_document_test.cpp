// The invoice PDF as its reader sees it: text read back by poppler's tools, word positions
// in points, pages and fonts, and colours of a rendered page.
#include "core/clock.h"
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "documents/invoice_document.h"
#include "support/pdf_probe.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

using namespace tallimor;
using namespace tallimor::test;

namespace {

BusinessProfile shop()
{
    BusinessProfile profile;
    profile.businessName = QStringLiteral("Maple & Main Rentals");
    profile.address = QStringLiteral("218 Main Street, Cedar Falls, IA 50613");
    profile.email = QStringLiteral("hello@maplemain.example");
    profile.phone = QStringLiteral("(555) 014-2290");
    return profile;
}

Customer ada()
{
    Customer customer;
    customer.name = QStringLiteral("Ada Lovelace");
    customer.businessName = QStringLiteral("Analytical Engines Ltd");
    customer.email = QStringLiteral("ada@example.com");
    customer.phone = QStringLiteral("(555) 123-4567");
    return customer;
}

InvoiceLine line(const QString& description, qint64 quantity, qint64 unitPriceCents)
{
    InvoiceLine line;
    line.description = description;
    line.quantity = quantity;
    line.unitPriceCents = unitPriceCents;
    return line;
}

// An invoice over `lines` whose totals add up as the billing repository's would.
Invoice invoiceOf(const QList<InvoiceLine>& lines, qint64 discountCents = 0, qint64 taxCents = 0,
                  qint64 paidCents = 0, const QString& notes = {})
{
    Invoice invoice;
    invoice.number = QStringLiteral("INV-1001");
    invoice.issueDate = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
    invoice.dueDate = QDateTime(QDate(2026, 12, 29), QTime(0, 0));
    for (const InvoiceLine& each : lines)
        invoice.subtotalCents += each.quantity * each.unitPriceCents;
    invoice.discountCents = discountCents;
    invoice.taxCents = taxCents;
    invoice.totalCents = invoice.subtotalCents - discountCents + taxCents;
    invoice.paidCents = paidCents;
    invoice.notes = notes;
    return invoice;
}

QList<InvoiceLine> twoLines()
{
    return {line(QStringLiteral("Canopy tent 10x20"), 2, 15000), line(QStringLiteral("Folding chair"), 12, 250)};
}

// Before the due day, so the status is what payments make it.
const QDateTime kToday(QDate(2026, 12, 16), QTime(12, 0));

QList<PlacedWord> wordsOnPage(const QList<PlacedWord>& words, int page)
{
    QList<PlacedWord> on;
    std::copy_if(words.cbegin(), words.cend(), std::back_inserter(on), [page](const PlacedWord& w) { return w.page == page; });
    return on;
}

const PlacedWord* findWord(const QList<PlacedWord>& words, const QString& text, int from = 0)
{
    for (qsizetype i = from; i < words.size(); ++i) {
        if (words.at(i).text == text)
            return &words.at(i);
    }
    return nullptr;
}

} // namespace

TEST(InvoiceDocument, ReadsTopToBottomWithTwoColumnsTheLinesTotalsAndNotes)
{
    const ScopedFixedClock clock(kToday);
    const Invoice invoice = invoiceOf(twoLines(), 3000, 2100, 10000,
                                      QStringLiteral("Thank you for renting with us.\nReturn items clean."));
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoice, twoLines()));

    const QStringList expected{
        QStringLiteral("Maple & Main Rentals INVOICE"),
        QStringLiteral("218 Main Street, Cedar Falls, IA 50613"),
        QStringLiteral("hello@maplemain.example"),
        QStringLiteral("(555) 014-2290"),
        QStringLiteral("Bill to INV-1001"),
        QStringLiteral("Ada Lovelace Issued Dec 15, 2026"),
        QStringLiteral("Analytical Engines Ltd Due Dec 29, 2026"),
        QStringLiteral("ada@example.com Status: Partial"),
        QStringLiteral("(555) 123-4567"),
        QStringLiteral("Description Qty Unit Amount"),
        QStringLiteral("Canopy tent 10x20 2 USD150.00 USD300.00"),
        QStringLiteral("Folding chair 12 USD2.50 USD30.00"),
        QStringLiteral("Subtotal USD330.00"),
        QStringLiteral("Discount -USD30.00"),
        QStringLiteral("Tax USD21.00"),
        QStringLiteral("Total USD321.00"),
        QStringLiteral("Paid USD100.00"),
        QStringLiteral("Balance due USD221.00"),
        QStringLiteral("Thank you for renting with us."),
        QStringLiteral("Return items clean."),
    };
    EXPECT_EQ(compactLines(pdf.layoutText()), expected);
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("1"));
}

// The space between the parts, from one part's last line of text to the next one's first:
// a word's box is its line's, so each gap is the space between the parts plus the padding
// on either side (6 inside the line table's rules, 2 around a total).
TEST(InvoiceDocument, KeepsItsSpacesBetweenTheParts)
{
    const ScopedFixedClock clock(kToday);
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(twoLines(), 0, 0, 0, QStringLiteral("Keep dry.")),
                                       twoLines()));
    const QList<PlacedWord> words = pdf.words();
    const auto gap = [&words](const QString& above, const QString& below) {
        const PlacedWord* a = findWord(words, above);
        const PlacedWord* b = findWord(words, below);
        EXPECT_TRUE(a && b) << above.toStdString() << " " << below.toStdString();
        return a && b ? b->box.top() - a->box.bottom() : -1.0;
    };
    EXPECT_NEAR(gap(QStringLiteral("014-2290"), QStringLiteral("Bill")), 16, 1);
    EXPECT_NEAR(gap(QStringLiteral("123-4567"), QStringLiteral("Description")), 20 + 6, 1);
    EXPECT_NEAR(gap(QStringLiteral("Folding"), QStringLiteral("Subtotal")), 6 + 12 + 2, 1);
    EXPECT_NEAR(gap(QStringLiteral("Balance"), QStringLiteral("Keep")), 2 + 20, 1);
}

// A word's box is as tall as its font is large: each size against the 11-point body text.
TEST(InvoiceDocument, SizesItsTextAsAHeaderBusinessNameNumberAndBody)
{
    const ScopedFixedClock clock(kToday);
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(twoLines()), twoLines()));
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* body = findWord(words, QStringLiteral("Canopy"));
    ASSERT_NE(body, nullptr);
    const struct {
        const char* word;
        qreal points;
    } cases[] = {{"INVOICE", 20}, {"Maple", 18}, {"INV-1001", 14}, {"Issued", 11}, {"Description", 11}, {"Subtotal", 11}};
    for (const auto& each : cases) {
        const PlacedWord* word = findWord(words, QString::fromLatin1(each.word));
        ASSERT_NE(word, nullptr) << each.word;
        EXPECT_NEAR(word->box.height() / body->box.height(), each.points / 11.0, 0.02) << each.word;
    }
}

TEST(InvoiceDocument, IsAReceiptOnlyWhenSomethingWasBilledAndAllOfItPaid)
{
    const ScopedFixedClock clock(kToday);
    const struct {
        qint64 unitCents;
        qint64 paidCents;
        const char* title;
    } cases[] = {
        {0, 0, "INVOICE"},        // nothing billed
        {2000, 0, "INVOICE"},
        {2000, 1999, "INVOICE"},  // one cent short
        {2000, 2000, "RECEIPT"},
        {2000, 2500, "RECEIPT"},  // paid more
        {1, 1, "RECEIPT"},        // the smallest bill
    };
    for (const auto& each : cases) {
        const QList<InvoiceLine> lines{line(QStringLiteral("Pressure washer"), 1, each.unitCents)};
        const Invoice invoice = invoiceOf(lines, 0, 0, each.paidCents);
        const QString title = QString::fromLatin1(each.title);
        EXPECT_EQ(invoiceDocumentTitle(invoice), title) << each.unitCents << " " << each.paidCents;
        const QStringList lines0 = compactLines(PdfProbe(invoiceDocument(shop(), ada(), invoice, lines)).layoutText());
        ASSERT_FALSE(lines0.isEmpty());
        EXPECT_EQ(lines0.first(), QStringLiteral("Maple & Main Rentals ") + title);
    }
}

// What is not given leaves no line behind: the left columns hold only what there is.
TEST(InvoiceDocument, LeavesOutMissingDetailsWithoutBlankLines)
{
    const ScopedFixedClock clock(kToday);
    BusinessProfile unnamed;
    unnamed.phone = QStringLiteral("(555) 014-2290");
    Customer plain;
    plain.name = QStringLiteral("Walk-in customer");
    const PdfProbe pdf(invoiceDocument(unnamed, plain, invoiceOf(twoLines()), twoLines()));

    const QStringList lines = compactLines(pdf.layoutText());
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 6), (QStringList{QStringLiteral("Your business INVOICE"), QStringLiteral("(555) 014-2290"),
                                            QStringLiteral("Bill to INV-1001"),
                                            QStringLiteral("Walk-in customer Issued Dec 15, 2026"),
                                            QStringLiteral("Due Dec 29, 2026"), QStringLiteral("Status: Draft")}));

    // The phone follows the business name on the very next line.
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* business = findWord(words, QStringLiteral("business"));
    const PlacedWord* phone = findWord(words, QStringLiteral("014-2290"));
    ASSERT_TRUE(business && phone);
    EXPECT_LT(phone->box.top() - business->box.bottom(), 6.0);
    // Nothing of the customer's stands in the left column but "Bill to" and the name.
    const PlacedWord* billTo = findWord(words, QStringLiteral("Bill"));
    const PlacedWord* header = findWord(words, QStringLiteral("Description"));
    ASSERT_TRUE(billTo && header);
    QStringList left;
    for (const PlacedWord& word : words) {
        if (word.box.top() >= billTo->box.top() && word.box.bottom() <= header->box.top() && word.box.left() < 200)
            left << word.text;
    }
    EXPECT_EQ(left, (QStringList{QStringLiteral("Bill"), QStringLiteral("to"), QStringLiteral("Walk-in"),
                                 QStringLiteral("customer")}));
}

TEST(InvoiceDocument, ShowsDiscountAsANegativeAmountAndOnlyTheRowsThatApply)
{
    const ScopedFixedClock clock(kToday);
    const struct {
        qint64 discountCents;
        qint64 taxCents;
        QStringList totals;
    } cases[] = {
        {0, 0,
         {QStringLiteral("Subtotal USD330.00"), QStringLiteral("Total USD330.00"), QStringLiteral("Paid USD0.00"),
          QStringLiteral("Balance due USD330.00")}},
        {1500, 0,
         {QStringLiteral("Subtotal USD330.00"), QStringLiteral("Discount -USD15.00"), QStringLiteral("Total USD315.00"),
          QStringLiteral("Paid USD0.00"), QStringLiteral("Balance due USD315.00")}},
        {0, 2310,
         {QStringLiteral("Subtotal USD330.00"), QStringLiteral("Tax USD23.10"), QStringLiteral("Total USD353.10"),
          QStringLiteral("Paid USD0.00"), QStringLiteral("Balance due USD353.10")}},
    };
    for (const auto& each : cases) {
        const Invoice invoice = invoiceOf(twoLines(), each.discountCents, each.taxCents);
        const QStringList lines = compactLines(PdfProbe(invoiceDocument(shop(), ada(), invoice, twoLines())).layoutText());
        const qsizetype subtotal = lines.indexOf(each.totals.first());
        ASSERT_GE(subtotal, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.mid(subtotal), each.totals) << each.discountCents << " " << each.taxCents;
    }
}

// The totals stand in a block 220 points wide against the right margin, labels at its left
// edge, amounts at its right.
TEST(InvoiceDocument, PutsTheTotalsInABlockAgainstTheRightMargin)
{
    const ScopedFixedClock clock(kToday);
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(twoLines(), 0, 0, 10000), twoLines()));
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* subtotal = findWord(words, QStringLiteral("Subtotal"));
    const PlacedWord* balance = findWord(words, QStringLiteral("Balance"));
    ASSERT_TRUE(subtotal && balance);
    EXPECT_NEAR(subtotal->box.left(), 540 - 220, 1.0);
    EXPECT_NEAR(balance->box.left(), 540 - 220, 1.0);
    for (const QString& amount : {QStringLiteral("USD330.00"), QStringLiteral("USD100.00"), QStringLiteral("USD230.00")}) {
        // The last word of that text is the one in the totals block.
        const PlacedWord* last = nullptr;
        for (const PlacedWord& word : words) {
            if (word.text == amount)
                last = &word;
        }
        ASSERT_NE(last, nullptr) << amount.toStdString();
        EXPECT_NEAR(last->box.right(), 540, 1.5) << amount.toStdString();
    }
}

// 200 lines, some long enough to wrap: the table runs over several pages, each starting with
// the header row; every line is there once, no row is cut in two, and all text keeps to the
// one-inch margins of a Letter page.
TEST(InvoiceDocument, ALongInvoiceRunsOverPagesWithTheHeaderOnEachAndNoRowCut)
{
    const ScopedFixedClock clock(kToday);
    QList<InvoiceLine> lines;
    for (int i = 1; i <= 200; ++i) {
        QString description = QStringLiteral("Item-%1 party chair").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 23 == 0)
            description += QStringLiteral(" with cushion, delivered and collected by the shop's van on the day "
                                          "agreed, wrapped-%1").arg(i, 3, 10, QLatin1Char('0'));
        lines << line(description, 1 + i % 4, 1000 + i);
    }
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(lines), lines));

    EXPECT_EQ(pdf.info(QStringLiteral("Page size")), QStringLiteral("612 x 792 pts (letter)"));
    const QStringList pages = pdf.pages();
    ASSERT_GE(pages.size(), 5);
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QString::number(pages.size()));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QStringList text = compactLines(pages.at(page));
        const qsizetype header = text.indexOf(QStringLiteral("Description Qty Unit Amount"));
        EXPECT_GE(header, 0) << "page " << page + 1;
        if (page > 0)
            EXPECT_EQ(header, 0) << "the table continues at the top of page " << page + 1;
    }

    const QList<PlacedWord> words = pdf.words();
    for (int i = 1; i <= 200; ++i) {
        const QString item = QStringLiteral("Item-%1").arg(i, 3, 10, QLatin1Char('0'));
        const auto count = std::count_if(words.cbegin(), words.cend(), [&](const PlacedWord& w) { return w.text == item; });
        ASSERT_EQ(count, 1) << item.toStdString();
        const PlacedWord* start = findWord(words, item);
        // Its amount stands on the same page and line; a wrapped description ends on the same page.
        const QString amount = QStringLiteral("USD") + QString::number((1 + i % 4) * (1000 + i) / 100) + u'.'
                               + QString::number((1 + i % 4) * (1000 + i) % 100).rightJustified(2, u'0');
        const PlacedWord* price = findWord(words, amount, start - words.constData());
        ASSERT_NE(price, nullptr) << item.toStdString();
        EXPECT_EQ(price->page, start->page) << item.toStdString();
        EXPECT_NEAR(price->box.top(), start->box.top(), 2.0) << item.toStdString();
        if (i % 23 == 0) {
            const PlacedWord* end = findWord(words, QStringLiteral("wrapped-%1").arg(i, 3, 10, QLatin1Char('0')));
            ASSERT_NE(end, nullptr) << item.toStdString();
            EXPECT_EQ(end->page, start->page) << item.toStdString();
            EXPECT_GT(end->box.top(), start->box.bottom()) << "wraps onto a second line";
        }
    }

    // One-inch margins: nothing outside them, and the text reaches them.
    for (int page = 1; page <= pages.size(); ++page) {
        const QList<PlacedWord> on = wordsOnPage(words, page);
        ASSERT_FALSE(on.isEmpty()) << page;
        qreal left = 612, top = 792, right = 0, bottom = 0;
        for (const PlacedWord& word : on) {
            left = std::min(left, word.box.left());
            top = std::min(top, word.box.top());
            right = std::max(right, word.box.right());
            bottom = std::max(bottom, word.box.bottom());
        }
        // A glyph's box may pass its line's by a rounding error.
        EXPECT_GE(left, 72.0 - 0.1) << page;
        EXPECT_GE(top, 72.0 - 0.1) << page;
        EXPECT_LE(right, 540.0 + 0.1) << page;
        EXPECT_LE(bottom, 720.0 + 0.1) << page;
        EXPECT_LT(left, 80.0) << page;
        EXPECT_LT(top, 86.0) << page;
        EXPECT_GT(right, 530.0) << page;
    }
}

TEST(InvoiceDocument, EmbedsItsFonts)
{
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(twoLines()), twoLines()));
    const QStringList rows = pdf.run(QStringLiteral("pdffonts"), {}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_GE(rows.size(), 2) << "regular and bold";
    for (const QString& row : rows) {
        // name, type (one or two words), encoding, then the emb column.
        const QStringList columns = row.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << row.toStdString();
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << row.toStdString();
    }
}

TEST(InvoiceDocument, ShadesTheHeaderRowAndGreysTheNotes)
{
    const ScopedFixedClock clock(kToday);
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(twoLines(), 0, 0, 0, QStringLiteral("Keep dry.")),
                                       twoLines()));
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* qty = findWord(words, QStringLiteral("Qty"));
    const PlacedWord* notes = findWord(words, QStringLiteral("Keep"));
    const PlacedWord* canopy = findWord(words, QStringLiteral("Canopy"));
    ASSERT_TRUE(qty && notes && canopy);
    constexpr int dpi = 288;
    const QImage page = pdf.render(1, dpi);
    ASSERT_FALSE(page.isNull());

    // Just above the header's text, inside its cell: the shading alone.
    const QRectF aboveQty(qty->box.left(), qty->box.top() - 3, qty->box.width(), 1.5);
    EXPECT_EQ(darkestIn(page, aboveQty, dpi), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(darkestIn(page, notes->box, dpi), QColor(0x61, 0x61, 0x61));
    EXPECT_EQ(darkestIn(page, canopy->box, dpi), QColor(Qt::black));
}

TEST(InvoiceDocument, DrawsAOnePointGridAroundAndBetweenEveryCellFivePointsFromTheText)
{
    const ScopedFixedClock clock(kToday);
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(twoLines()), twoLines()));
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* description = findWord(words, QStringLiteral("Description"));
    const PlacedWord* amount = findWord(words, QStringLiteral("Amount"));
    const PlacedWord* folding = findWord(words, QStringLiteral("Folding"));
    ASSERT_TRUE(description && amount && folding);
    constexpr int dpi = 288;
    const QImage page = pdf.render(1, dpi);
    ASSERT_FALSE(page.isNull());

    // Down the first column's left padding: the top rule, one under the header and each
    // row, the bottom rule.
    const auto rows = darkRuns(page, dpi, false, 74, description->box.top() - 12, folding->box.bottom() + 12);
    ASSERT_EQ(rows.size(), 4);
    // Across the last row, below its text: the left and right rules and three between.
    const auto columns = darkRuns(page, dpi, true, folding->box.bottom() + 2, 60, 552);
    ASSERT_EQ(columns.size(), 5);
    for (const auto& rule : rows + columns)
        EXPECT_NEAR(rule.second - rule.first, 1.0, 0.3) << rule.first;
    EXPECT_NEAR(columns.first().first, 72, 0.3);
    EXPECT_NEAR(columns.last().second, 540, 0.3);
    EXPECT_EQ(darkestIn(page, QRectF(columns.first().first, rows.first().first, 1, 1), dpi), QColor(Qt::black));

    // Five points of padding between a rule and the text it borders.
    EXPECT_NEAR(description->box.left(), columns.at(0).second + 5, 0.5);
    EXPECT_NEAR(amount->box.right(), columns.at(4).first - 5, 0.5);
}

TEST(InvoiceDocument, IsNamedAfterItsNumber)
{
    Invoice invoice;
    invoice.number = QStringLiteral("INV-1001");
    EXPECT_EQ(invoiceDocumentFileName(invoice), QStringLiteral("INV-1001.pdf"));
}

// What was typed is printed as typed: markup stays text, and a right-to-left override in a
// name or a line turns neither the rest of it nor what follows around.
TEST(InvoiceDocument, PrintsTypedTextLiterallyAndUnreversed)
{
    const ScopedFixedClock clock(kToday);
    Customer customer = ada();
    customer.name = QStringLiteral("<h1>Big</h1> Ann \u202Eevil name");
    customer.businessName = QStringLiteral("<b>Bold</b> \u2067shop\u2069 co");
    const QList<InvoiceLine> lines{line(QStringLiteral("Tent \u202Ereversed words"), 1, 1000)};
    const Invoice invoice = invoiceOf(lines, 0, 0, 0, QStringLiteral("<img src=\"photos/x.png\"> keep \u202Edry here"));
    const PdfProbe pdf(invoiceDocument(shop(), customer, invoice, lines));

    const QString text = compactLines(pdf.layoutText()).join(u'\n');
    for (const QString& literal : {QStringLiteral("<h1>Big</h1> Ann evil name"), QStringLiteral("<b>Bold</b> shop co"),
                                   QStringLiteral("Tent reversed words"),
                                   QStringLiteral("<img src=\"photos/x.png\"> keep dry here")})
        EXPECT_TRUE(text.contains(literal)) << literal.toStdString() << " in\n" << text.toStdString();
    for (const QString& reversed : {QStringLiteral("eman live"), QStringLiteral("sdrow desrever"), QStringLiteral("ereh yrd")})
        EXPECT_FALSE(text.contains(reversed)) << reversed.toStdString();
}

// An invoice whose lines end at every height of the first page: the totals and the notes
// after them cross to the next page at every point. Each line of them is printed once, on
// one page, and nothing on a page's margins.
TEST(InvoiceDocument, TotalsAndNotesThatCrossAPagePrintEachLineOnceInsideTheMargins)
{
    const ScopedFixedClock clock(kToday);
    QStringList paragraphs;
    int word = 0;
    for (int paragraph = 0; paragraph < 2; ++paragraph) {
        QStringList words;
        for (int i = 0; i < 200; ++i)
            words << QStringLiteral("w%1").arg(++word, 3, 10, QLatin1Char('0'));
        paragraphs << words.join(u' ');
    }
    QStringList expected{QStringLiteral("Subtotal"), QStringLiteral("Total")};
    for (int i = 1; i <= word; ++i)
        expected << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    for (int rows = 1; rows <= 40; ++rows) {
        QList<InvoiceLine> lines;
        for (int i = 0; i < rows; ++i)
            lines << line(i % 3 ? QStringLiteral("Chair-%1").arg(i) : QStringLiteral("Chair-%1 with a description long enough to wrap onto a second line of the table, and a third").arg(i), 1, 100);
        const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(lines, 0, 0, 0, paragraphs.join(u'\n')), lines));
        const QList<PlacedWord> words = pdf.words();
        for (const QString& text : expected) {
            const auto count = std::count_if(words.cbegin(), words.cend(), [&](const PlacedWord& w) { return w.text == text; });
            EXPECT_EQ(count, 1) << rows << " rows: " << text.toStdString();
        }
        for (const PlacedWord& placed : words) {
            EXPECT_GE(placed.box.top(), 72.0 - 0.1) << rows << " rows: " << placed.text.toStdString() << " on page " << placed.page;
            EXPECT_LE(placed.box.bottom(), 720.0 + 0.1) << rows << " rows: " << placed.text.toStdString() << " on page " << placed.page;
        }
    }
}

// A receipt has nothing left to pay: no due date, no "Balance due", not the payment terms.
TEST(InvoiceDocument, AReceiptDoesNotSayAPaymentIsDue)
{
    const ScopedFixedClock clock(kToday);
    const QString terms = QStringLiteral("Payment due within 14 days.");
    const struct {
        qint64 paidCents;
        bool receipt;
    } cases[] = {{33000, true}, {35000, true}, {32999, false}, {0, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.paidCents);
        const Invoice invoice = invoiceOf(twoLines(), 0, 0, each.paidCents, terms);
        const QString text = PdfProbe(invoiceDocument(shop(), ada(), invoice, twoLines())).layoutText();
        EXPECT_EQ(text.contains(QStringLiteral("Due Dec 29, 2026")), !each.receipt) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Balance due")), !each.receipt);
        EXPECT_EQ(text.contains(terms), !each.receipt);
        EXPECT_TRUE(text.contains(QStringLiteral("Balance")));
    }
}

// Each page of a long invoice names it and says which page of how many it is, at its foot
// and inside the margins; a one-page invoice needs neither.
TEST(InvoiceDocument, EveryPageOfALongInvoiceCarriesItsNumberAndPageOfPages)
{
    const ScopedFixedClock clock(kToday);
    QList<InvoiceLine> lines;
    for (int i = 1; i <= 120; ++i)
        lines << line(QStringLiteral("Party chair %1").arg(i), 1, 1000);
    const PdfProbe pdf(invoiceDocument(shop(), ada(), invoiceOf(lines), lines));
    const QStringList pages = pdf.pages();
    ASSERT_GE(pages.size(), 3);
    const QList<PlacedWord> words = pdf.words();
    for (qsizetype page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const QStringList text = compactLines(pages.at(page));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(text.last(), QStringLiteral("INV-1001 Page %1 of %2").arg(page + 1).arg(pages.size()));
        qreal bottom = 0;
        for (const PlacedWord& word : wordsOnPage(words, int(page) + 1))
            bottom = std::max(bottom, word.box.bottom());
        EXPECT_LE(bottom, 720.0 + 0.1);
    }
    const PdfProbe single(invoiceDocument(shop(), ada(), invoiceOf(twoLines()), twoLines()));
    EXPECT_FALSE(single.layoutText().contains(QStringLiteral("Page 1 of")));
}

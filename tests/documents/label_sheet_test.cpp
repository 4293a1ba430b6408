// Label sheets as a printer and a reader see them: where each label's text lands on the
// page, against the sheet makers' published dimensions, and how the sheets fill up.
#include "documents/label_sheet.h"
#include "documents/pdf_service.h"
#include "label_sheet_fixture.h"
#include "support/pdf_probe.h"

#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace tallimor;
using namespace tallimor::test;

namespace {

constexpr qreal kInch = 72;
constexpr qreal kMm = 72 / 25.4;

// Labels whose name and SKU are single words that say which label they are on.
QList<ItemLabel> numberedLabels(int count)
{
    QList<ItemLabel> labels;
    for (int i = 0; i < count; ++i) {
        labels << ItemLabel{QStringLiteral("tallimor:item:") + QUuid::createUuid().toString(QUuid::WithoutBraces),
                            QStringLiteral("Item%1").arg(i), QStringLiteral("SKU%1").arg(i)};
    }
    return labels;
}

QList<PlacedWord> onPage(const QList<PlacedWord>& words, int page)
{
    QList<PlacedWord> on;
    for (const PlacedWord& word : words) {
        if (word.page == page)
            on << word;
    }
    return on;
}

// Whether `inner` lies inside `outer`, allowing for the rounding of pdftotext's boxes.
bool inside(const QRectF& inner, const QRectF& outer)
{
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

} // namespace

// Where the sheets' makers put the labels: the first and last label's corners and the size,
// in points.
TEST(LabelSheetLayout, PlacesTheLabelsWhereTheSheetsHaveThem)
{
    struct Case {
        const char* id;
        QSizeF page;
        int columns, rows;
        QRectF first, last;
    };
    const Case cases[] = {
        {"letter-30", {8.5 * kInch, 11 * kInch}, 3, 10,
         {0.1875 * kInch, 0.5 * kInch, 2.625 * kInch, 1 * kInch},
         {(0.1875 + 2 * 2.75) * kInch, 9.5 * kInch, 2.625 * kInch, 1 * kInch}},
        {"a4-24", {210 * kMm, 297 * kMm}, 3, 8, {0, 0.5 * kMm, 70 * kMm, 37 * kMm},
         {140 * kMm, (0.5 + 7 * 37) * kMm, 70 * kMm, 37 * kMm}},
        {"a4-21", {210 * kMm, 297 * kMm}, 3, 7, {7.2 * kMm, 15.15 * kMm, 63.5 * kMm, 38.1 * kMm},
         {(7.2 + 2 * 66.04) * kMm, (15.15 + 6 * 38.1) * kMm, 63.5 * kMm, 38.1 * kMm}},
        {"a4-4x6", {210 * kMm, 297 * kMm}, 4, 6, {0, 0, 52.5 * kMm, 49.5 * kMm},
         {157.5 * kMm, 247.5 * kMm, 52.5 * kMm, 49.5 * kMm}},
    };
    ASSERT_EQ(labelSheetLayouts().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const LabelSheetLayout layout = layoutOf(QString::fromLatin1(c.id));
        EXPECT_NEAR(layout.pageSize.width(), c.page.width(), 0.01);
        EXPECT_NEAR(layout.pageSize.height(), c.page.height(), 0.01);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        const auto near = [](const QRectF& a, const QRectF& b) {
            return std::abs(a.left() - b.left()) < 0.01 && std::abs(a.top() - b.top()) < 0.01 &&
                   std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
        };
        EXPECT_TRUE(near(layout.labelRect(0), c.first));
        EXPECT_TRUE(near(layout.labelRect(layout.perPage() - 1), c.last));
        const QRectF page(QPointF(0, 0), layout.pageSize);
        for (int a = 0; a < layout.perPage(); ++a) {
            EXPECT_TRUE(page.contains(layout.labelRect(a))) << a;
            for (int b = a + 1; b < layout.perPage(); ++b) {
                const QRectF both = layout.labelRect(a) & layout.labelRect(b);
                EXPECT_TRUE(both.width() < 0.01 || both.height() < 0.01) << a << " and " << b << " overlap";
            }
        }
    }
}

// A full sheet of every layout read back: each label's name and SKU on the page of the
// right size, inside that label's rectangle, beside its code.
TEST(LabelSheetDocument, PutsEachLabelsTextInsideItsLabel)
{
    for (const LabelSheetLayout& layout : labelSheetLayouts()) {
        SCOPED_TRACE(layout.id.toStdString());
        const QList<ItemLabel> labels = numberedLabels(layout.perPage());
        const PdfProbe pdf(labelSheetDocument(layout, labels));
        EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("1"));
        const QString pageSize = pdf.info(QStringLiteral("Page size"));
        EXPECT_TRUE(pageSize.startsWith(QStringLiteral("%1 x %2 pts")
                                            .arg(qRound(layout.pageSize.width()))
                                            .arg(qRound(layout.pageSize.height()))))
            << pageSize.toStdString();
        const QList<PlacedWord> words = pdf.words();
        ASSERT_EQ(words.size(), 2 * labels.size());
        for (int slot = 0; slot < labels.size(); ++slot) {
            const QRectF label = layout.labelRect(slot);
            const QRectF inner = label.adjusted(layout.padding, layout.padding, -layout.padding, -layout.padding);
            int found = 0;
            for (const PlacedWord& word : words) {
                if (word.text != labels[slot].name && word.text != labels[slot].sku)
                    continue;
                ++found;
                EXPECT_TRUE(inside(word.box, inner)) << word.text.toStdString();
                if (inner.height() > inner.width() * 0.6) // under the code, which takes the top half and more
                    EXPECT_GT(word.box.top(), inner.top() + inner.height() / 2) << word.text.toStdString();
                else // right of the code, which takes the label's height at the left
                    EXPECT_GT(word.box.left(), inner.left() + std::min(inner.height(), inner.width() * 0.45));
            }
            EXPECT_EQ(found, 2) << slot;
        }
    }
}

TEST(LabelSheetDocument, ThirtyOneLabelsOnThirtyUpSheetsTakeTwoPagesWithOneOnTheSecond)
{
    const LabelSheetLayout layout = layoutOf(QStringLiteral("letter-30"));
    const QList<ItemLabel> labels = numberedLabels(31);
    QList<int> reported;
    QByteArray bytes;
    PdfService::shareLabelSheet(
        layout, labels,
        [&bytes](const QByteArray& pdf, const QString& fileName) {
            bytes = pdf;
            EXPECT_EQ(fileName, QStringLiteral("item-labels.pdf"));
        },
        [&reported](int done) { reported << done; });
    EXPECT_EQ(reported, (QList<int>{30, 31}));
    EXPECT_EQ(layout.pageCount(31), 2);
    EXPECT_EQ(layout.pageCount(1000), 34);

    const PdfProbe pdf(bytes);
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("2"));
    const QList<PlacedWord> second = onPage(pdf.words(), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].text, QStringLiteral("Item30"));
    EXPECT_EQ(second[1].text, QStringLiteral("SKU30"));
    EXPECT_TRUE(inside(second[0].box, layout.labelRect(0)));
    EXPECT_EQ(onPage(pdf.words(), 1).size(), 60);
}

TEST(LabelSheetDocument, RefusesToMakeASheetOfNoLabels)
{
    try {
        labelSheetDocument(labelSheetLayouts().first(), {});
        ADD_FAILURE() << "a sheet of no labels was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("No items to print labels for."));
    }
}

// A code beyond what any QR code holds (2,953 bytes at level L) would print as a label with
// an empty square: the owner is told which item, and no sheet is made.
TEST(LabelSheetDocument, RefusesALabelWhoseCodeNoQrCodeHoldsAndNamesTheItem)
{
    const QList<ItemLabel> labels{{QStringLiteral("tallimor:item:1"), QStringLiteral("Tent"), QStringLiteral("T-1")},
                                  {QStringLiteral("tallimor:item:") + QString(3000, u'x'), QStringLiteral("Long \u202Ecode"),
                                   QStringLiteral("L-1")}};
    try {
        labelSheetDocument(labelSheetLayouts().first(), labels);
        ADD_FAILURE() << "a sheet with a label without its code was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), tooLongCodeText(QStringLiteral("Long code")));
        EXPECT_TRUE(tooLongCodeText(QStringLiteral("Long code")).contains(QStringLiteral("\"Long code\"")));
    }
    // The longest code a QR code holds is still printed.
    const QList<ItemLabel> longest{{QString(2953, u'x'), QStringLiteral("Tent"), QStringLiteral("T-1")}};
    EXPECT_FALSE(labelSheetDocument(labelSheetLayouts().first(), longest).isEmpty());
}

// Long names, with and without places to break, and a long SKU: wrapped and cut with an
// ellipsis within the label, never over the next one, whose own text is where it was.
TEST(LabelSheetDocument, KeepsLongNamesInsideTheirLabel)
{
    const QString longWords = QStringLiteral("Heavy duty commercial grade folding banquet table with "
                                             "reinforced steel legs and carrying handles for outdoor events");
    const QString oneWord = QString(120, QLatin1Char('W'));
    for (const LabelSheetLayout& layout : labelSheetLayouts()) {
        SCOPED_TRACE(layout.id.toStdString());
        QList<ItemLabel> labels = numberedLabels(layout.columns + 1);
        labels[0].name = longWords;
        labels[0].sku = QString(80, QLatin1Char('9'));
        labels[1].name = oneWord;
        const PdfProbe pdf(labelSheetDocument(layout, labels));
        const QList<PlacedWord> words = pdf.words();
        bool ellipsis = false;
        for (const PlacedWord& word : words) {
            ellipsis = ellipsis || word.text.endsWith(QChar(0x2026));
            // Every word lies in one label only, its padding kept.
            int labelsHolding = 0;
            for (int slot = 0; slot < labels.size(); ++slot) {
                const QRectF label = layout.labelRect(slot);
                if (inside(word.box, label.adjusted(layout.padding, layout.padding, -layout.padding, -layout.padding)))
                    ++labelsHolding;
            }
            EXPECT_EQ(labelsHolding, 1) << word.text.toStdString();
        }
        EXPECT_TRUE(ellipsis);
        // The name ran over more than one line above its SKU, and the label below kept its text.
        QSet<int> lineTops;
        for (const PlacedWord& word : words) {
            if (inside(word.box, layout.labelRect(0)))
                lineTops << qRound(word.box.top());
        }
        EXPECT_GE(lineTops.size(), 3);
        const QString below = labels[layout.columns].name;
        const auto hit = std::find_if(words.cbegin(), words.cend(), [&below](const PlacedWord& w) { return w.text == below; });
        ASSERT_NE(hit, words.cend());
        EXPECT_TRUE(inside(hit->box, layout.labelRect(layout.columns)));
    }
}

// The rental agreement PDF as its reader sees it.
#include "data/models/business_profile.h"
#include "data/models/signed_agreement.h"
#include "core/file_store.h"
#include "documents/agreement_document.h"
#include "documents/signature_image.h"
#include "support/pdf_probe.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Builds agreements with known text, turns them into PDFs and reads these back in three ways: as
// lines of text, as words with their boxes, and as rendered pixels. Text shows what is printed and
// in which order, boxes show spacing, margins and relative font size, and pixels show rules,
// colours and the signature's ink. Boxes are in points, so a test that looks at pixels passes the
// resolution along with the page. The signature is the one input that comes from disk, so its test
// first sets up a fresh files folder.
BusinessProfile shop()
{
    BusinessProfile profile;
    profile.businessName = QStringLiteral("Maple & Main Rentals");
    profile.phone = QStringLiteral("(555) 014-2290");
    return profile;
}

// Signed on screen sets both the time and the image name, and unsigned leaves both empty; the
// document needs the two together to call an agreement signed.
SignedAgreement agreement(const QString& body, bool signedOnScreen)
{
    SignedAgreement agreement;
    agreement.id = QStringLiteral("7d1c0a52");
    agreement.templateName = QStringLiteral("Standard rental");
    agreement.templateVersion = 3;
    agreement.filledBody = body;
    agreement.signerName = QStringLiteral("Ada Lovelace");
    if (signedOnScreen) {
        agreement.signedAt = LocalDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 5)));
        agreement.signaturePngPath = QStringLiteral("sig-7d1c0a52.png");
    }
    return agreement;
}

// Matches whole words exactly, so "Signer:" needs its colon, and returns the first match or null.
// The pointer leads into `words`, which must outlive it unchanged.
const PlacedWord* findWord(const QList<PlacedWord>& words, const QString& text)
{
    const auto found = std::find_if(words.cbegin(), words.cend(), [&](const PlacedWord& w) { return w.text == text; });
    return found == words.cend() ? nullptr : &*found;
}

} // namespace

TEST(AgreementDocument, ReadsTopToBottomWithTheBodysLineBreaks)
{
    // Mixes a bare line feed with a carriage return and line feed; both must end a line, and
    // neither may leave a stray character.
    const QString body = QStringLiteral("RENTAL TERMS\n\nThe renter returns every item clean.\r\nLate days are billed.");
    const PdfProbe pdf(agreementDocument(agreement(body, true), shop()));
    EXPECT_EQ(compactLines(pdf.layoutText()),
              // The name and the long title would touch: the name wraps, the title keeps its gap.
              (QStringList{QStringLiteral("Maple & Main RENTAL AGREEMENT"), QStringLiteral("Rentals"),
                           QStringLiteral("(555) 014-2290"),
                           QStringLiteral("RENTAL TERMS"), QStringLiteral("The renter returns every item clean."),
                           QStringLiteral("Late days are billed."), QStringLiteral("Signer: Ada Lovelace"),
                           QStringLiteral("Signed: Dec 15, 2026"), QStringLiteral("Template: Standard rental v3")}));

    // The empty line of the body stays: two lines' distance between its neighbours.
    const QList<PlacedWord> words = pdf.words();
    // One word from each of the three body lines, to measure the distances between them.
    const PlacedWord* terms = findWord(words, QStringLiteral("TERMS"));
    const PlacedWord* renter = findWord(words, QStringLiteral("renter"));
    const PlacedWord* late = findWord(words, QStringLiteral("Late"));
    ASSERT_TRUE(terms && renter && late);
    // The last two lines are neighbours, so their distance is the line height. The first two have
    // the empty line between them and must be twice as far apart: 28 points if a line takes 14.
    const qreal line = late->box.top() - renter->box.top();
    EXPECT_NEAR(renter->box.top() - terms->box.top(), 2 * line, 1.0);
    // 16 points below the header.
    const PlacedWord* phone = findWord(words, QStringLiteral("014-2290"));
    // The phone number is the last line of the header, so its lower edge is where the gap to the
    // body begins.
    ASSERT_NE(phone, nullptr);
    EXPECT_NEAR(terms->box.top() - phone->box.bottom(), 16, 1.0);
}

TEST(AgreementDocument, SaysWhenItWasSignedOnlyOnceSigned)
{
    for (const bool signedOnScreen : {false, true}) {
        const QString text = PdfProbe(agreementDocument(agreement(QStringLiteral("Terms."), signedOnScreen), shop())).layoutText();
        EXPECT_TRUE(text.contains(QStringLiteral("Signer: Ada Lovelace"))) << signedOnScreen;
        EXPECT_EQ(text.contains(QStringLiteral("Signed: ")), signedOnScreen);
    }
    // A signing time without a signature image is not signed.
    SignedAgreement halfway = agreement(QStringLiteral("Terms."), true);
    // The signing time is kept and only the image name is cleared.
    halfway.signaturePngPath.clear();
    EXPECT_FALSE(PdfProbe(agreementDocument(halfway, shop())).layoutText().contains(QStringLiteral("Signed: ")));
}

TEST(AgreementDocument, ALongBodyContinuesOnTheNextPagesWithinTheMargins)
{
    QStringList paragraphs;
    // Each paragraph carries a number of its own, so one lost or repeated at a page break can be
    // named.
    for (int i = 1; i <= 80; ++i) {
        paragraphs << QStringLiteral("Clause-%1 The renter agrees to return every item clean and on time, and to pay "
                                     "for damage beyond normal wear.").arg(i);
    }
    const PdfProbe pdf(agreementDocument(agreement(paragraphs.join(u'\n'), true), shop()));
    const QStringList pages = pdf.pages();
    // Must stop the test on failure, because the second page is read right below.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Clause-"))) << "the body goes on on page 2";
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Template: Standard rental v3")));

    const QList<PlacedWord> words = pdf.words();
    for (int i = 1; i <= 80; ++i) {
        const QString clause = QStringLiteral("Clause-%1").arg(i);
        // None would mean a clause lost between pages, two that it was printed on both. Whole
        // words are compared, so Clause-1 is not found in Clause-10.
        EXPECT_EQ(std::count_if(words.cbegin(), words.cend(), [&](const PlacedWord& w) { return w.text == clause; }), 1)
            << clause.toStdString();
    }
    for (const PlacedWord& word : words) {
        // One-inch margins on a Letter page: 72 + 468 + 72 = 612 points wide and 72 + 648 + 72 =
        // 792 high. The 0.2 added to the size makes up for the 0.1 taken off the corner and leaves
        // 0.1 of slack on the far sides.
        EXPECT_TRUE(QRectF(72 - 0.1, 72 - 0.1, 468 + 0.2, 648 + 0.2).contains(word.box))
            << word.text.toStdString() << " on page " << word.page;
    }
    const auto second = std::find_if(words.cbegin(), words.cend(), [](const PlacedWord& w) { return w.page == 2; });
    ASSERT_NE(second, words.cend());
    // The margin ends at 72, so the first line has to start within 14 points of it.
    EXPECT_LT(second->box.top(), 86.0) << "page 2 starts at its top margin";
}

// A black line across the text width between the body and the signer, and the template
// line in grey.
TEST(AgreementDocument, RulesOffTheSignatureBlockAndGreysTheTemplateLine)
{
    const PdfProbe pdf(agreementDocument(agreement(QStringLiteral("Terms of the rental."), true), shop()));
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* rental = findWord(words, QStringLiteral("rental."));
    const PlacedWord* signer = findWord(words, QStringLiteral("Signer:"));
    const PlacedWord* tmpl = findWord(words, QStringLiteral("Template:"));
    const PlacedWord* ada = findWord(words, QStringLiteral("Ada"));
    ASSERT_TRUE(rental && signer && tmpl && ada);
    EXPECT_GE(signer->box.top() - rental->box.bottom(), 40.0);

    // 288 dots per inch are 4 pixels to a point: the one-point rule is 4 pixels thick, and the
    // tolerance of 0.3 points is just over one pixel.
    constexpr int dpi = 288;
    const QImage page = pdf.render(1, dpi);
    ASSERT_FALSE(page.isNull());
    // Kept one point clear of the words above and below, so that only the rule can be dark in this
    // strip.
    const QRectF between(72, rental->box.bottom() + 1, 468, signer->box.top() - rental->box.bottom() - 2);
    // The text runs from 72 to 540: these are a point inside either end and the exact middle, so a
    // rule that is too short is noticed.
    for (const qreal x : {73.0, 306.0, 539.0})
        EXPECT_EQ(darkestIn(page, QRectF(x, between.top(), 0.5, between.height()), dpi), QColor(Qt::black)) << x;
    // Scans down the middle of the page, where the rule must be the only dark run.
    const auto rules = darkRuns(page, dpi, false, 306, between.top(), between.bottom());
    ASSERT_EQ(rules.size(), 1);
    EXPECT_NEAR(rules.first().second - rules.first().first, 1.0, 0.3) << "one point thick";
    // Smoothed glyph edges are lighter than the text, so the darkest pixel in the box gives its
    // real colour.
    EXPECT_EQ(darkestIn(page, tmpl->box, dpi), QColor(0x75, 0x75, 0x75));
    // The height of a word's box grows with the font size, so the ratio of two boxes gives the
    // ratio of the sizes, here about 0.91.
    EXPECT_NEAR(tmpl->box.height() / ada->box.height(), 10.0 / 11.0, 0.02) << "10 points against the body's 11";
    const PlacedWord* title = findWord(words, QStringLiteral("AGREEMENT"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->box.height() / ada->box.height(), 20.0 / 11.0, 0.02);
    EXPECT_EQ(darkestIn(page, ada->box, dpi), QColor(Qt::black));
}

TEST(AgreementDocument, IsNamedAfterItsId)
{
    EXPECT_EQ(agreementDocumentFileName(agreement(QString(), false)), QStringLiteral("agreement-7d1c0a52.pdf"));
}

// Once signed, the signature as drawn stands above the rule, read from this shop's files
// folder by its name whatever computer's path the agreement holds; an unsigned agreement
// has none, even with an image of its name in the folder.
TEST(AgreementDocument, ASignedAgreementCarriesItsSignatureAboveTheRule)
{
    TempHome::freshDocumentsFolder();
    // One stroke of ink across the middle of the pad's white 900 × 300.
    QImage ink(900, 300, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    ink.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&ink).fillRect(QRect(100, 140, 700, 20), Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && ink.save(&buffer, "PNG"));
    // Stored under the name derived from the agreement's id, which is also the last part of the
    // path set below.
    saveFileBytes(signatureFileName(QStringLiteral("7d1c0a52")), png);

    SignedAgreement signedOne = agreement(QStringLiteral("Terms of the rental."), true);
    // A folder of another computer: only the file name at its end can lead to the image saved
    // above.
    signedOne.signaturePngPath = QStringLiteral("/home/sam/Documents/Tallimor/files/sig-7d1c0a52.png");
    struct Case {
        const char* what;
        SignedAgreement agreement;
        QList<QSize> images;
        int darkRunsAboveSigner; // down the middle of the signature: its ink, then the rule
    };
    // Both cases have the same id and find the same image in the folder, so only being signed
    // makes the difference.
    const Case cases[] = {
        {"signed", signedOne, {QSize(900, 300)}, 2},
        {"unsigned", agreement(QStringLiteral("Terms of the rental."), false), {}, 1},
    };
    for (const Case& c : cases) {
        const PdfProbe pdf(agreementDocument(c.agreement, shop()));
        EXPECT_EQ(pdf.images(), c.images) << c.what;
        const QList<PlacedWord> words = pdf.words();
        const PlacedWord* rental = findWord(words, QStringLiteral("rental."));
        const PlacedWord* signer = findWord(words, QStringLiteral("Signer:"));
        ASSERT_TRUE(rental && signer) << c.what;
        constexpr int dpi = 144;
        const QImage page = pdf.render(1, dpi);
        // The signature is 180 points wide from the left margin at 72, so 72 + 90 runs through its
        // middle. Its ink covers pixels 100 to 800 of 900, which is 20 to 160 points, and is
        // crossed there.
        const auto runs = darkRuns(page, dpi, false, 72 + 90, rental->box.bottom() + 1, signer->box.top() - 1);
        ASSERT_EQ(runs.size(), c.darkRunsAboveSigner) << c.what;
        if (c.darkRunsAboveSigner == 2) {
            // 180 points wide: the 20 pixels of ink are 4 points, half way down its 60.
            EXPECT_NEAR(runs.first().second - runs.first().first, 4.0, 1.0);
            // The ink ends at pixel 160 of 300, which is 32 of the 60 points. That leaves 28
            // points of white below it, and 4 more to the rule.
            EXPECT_NEAR(runs.last().first - runs.first().second, 28.0 + 4.0, 3.0) << "the ink stands just above the rule";
            // Scans across the page at the height of the ink: a single dark run means that the
            // stroke is neither broken nor repeated.
            EXPECT_EQ(darkRuns(page, dpi, true, (runs.first().first + runs.first().second) / 2, 60, 300).size(), 1);
        }
    }
}

// The business, the body, the signer and the template's name are printed as typed, and an
// override in one of them turns nothing around.
TEST(AgreementDocument, PrintsTypedTextLiterallyAndUnreversed)
{
    BusinessProfile profile = shop();
    // U+202E is the right-to-left override. The escape takes exactly four digits, so the "ab"
    // after it is text.
    profile.businessName = QStringLiteral("<b>M</b> \u202Eab cd");
    SignedAgreement typed = agreement(QStringLiteral("<h1>Terms</h1> \u202Ekept dry"), false);
    typed.signerName = QStringLiteral("Ann \u202Eevil name");
    typed.templateName = QStringLiteral("<i>Standard</i> \u202Erental form");
    const QString text = compactLines(PdfProbe(agreementDocument(typed, profile)).layoutText()).join(u'\n');
    // The tags must show as typed, and the override is gone from the expected text.
    for (const QString& literal : {QStringLiteral("<b>M</b> ab cd"), QStringLiteral("<h1>Terms</h1> kept dry"),
                                   QStringLiteral("Signer: Ann evil name"), QStringLiteral("Template: <i>Standard</i> rental form v3")})
        EXPECT_TRUE(text.contains(literal)) << literal.toStdString() << " in\n" << text.toStdString();
    // The same words as a reader would see them had the override taken effect: "ab cd" becomes "dc
    // ba".
    for (const QString& reversed : {QStringLiteral("dc ba"), QStringLiteral("yrd tpek"), QStringLiteral("eman live"),
                                    QStringLiteral("mrof latner")})
        EXPECT_FALSE(text.contains(reversed)) << reversed.toStdString();
}

// The default template begins with the document's own title; the header already says it.
TEST(AgreementDocument, SaysRentalAgreementOnceAndALongBusinessNameWrapsBesideIt)
{
    BusinessProfile profile = shop();
    profile.businessName = QStringLiteral("Northwind Party, Tent and Event Equipment Rentals of Greater Cedar Falls");
    // Written in another case than the header's title, and still recognised as the same line.
    const QString body = QStringLiteral("Rental Agreement\n\nThe renter returns every item clean.");
    const PdfProbe pdf(agreementDocument(agreement(body, false), profile));
    const QString text = pdf.layoutText();
    // Counted without regard to case, so a title line left in the body would make it two.
    EXPECT_EQ(text.count(QStringLiteral("RENTAL AGREEMENT"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The renter returns every item clean.")));

    // The title stays on one line at the right margin, a clear gap from the name's longest line.
    const QList<PlacedWord> words = pdf.words();
    const PlacedWord* rental = findWord(words, QStringLiteral("RENTAL"));
    const PlacedWord* title = findWord(words, QStringLiteral("AGREEMENT"));
    ASSERT_TRUE(rental && title);
    EXPECT_NEAR(rental->box.top(), title->box.top(), 1.0) << "the title wrapped";
    // 540 is the right edge of the text area, 72 + 468.
    EXPECT_NEAR(title->box.right(), 540.0, 1.0);
    qreal nameRight = 0;
    for (const PlacedWord& word : words) {
        // Takes the words left of the title and no lower than 40 points below it, which picks the
        // wrapped lines of the name by position.
        if (word.box.bottom() <= title->box.bottom() + 40 && word.box.left() < rental->box.left()
            && word.text != QStringLiteral("RENTAL"))
            nameRight = std::max(nameRight, word.box.right());
    }
    // Were no word picked, nameRight would stay 0 and the gap below would pass without measuring
    // anything.
    EXPECT_GT(nameRight, 200.0) << "the name fills its column";
    EXPECT_GE(rental->box.left() - nameRight, 20.0) << "the name crowds the title";
    // A body whose first line is something else keeps it.
    const PdfProbe other(agreementDocument(agreement(QStringLiteral("RENTAL TERMS\nClean."), false), profile));
    // It shares its first word with the title, so this shows that the whole line has to match
    // before it is left out.
    EXPECT_TRUE(other.layoutText().contains(QStringLiteral("RENTAL TERMS")));
}

/*
 * Lays one rental agreement out on a fresh PdfPage, then hands the page on as PDF bytes or paints
 * it on a device. Both ways run writeAgreement, so they carry the same content. It moves a single
 * cursor from top to bottom: header, body, signature and rule, then the lines below the rule.
 */
#include "documents/agreement_document.h"

#include "core/dates.h"
#include "core/shown_text.h"
#include "data/models/business_profile.h"
#include "data/models/signed_agreement.h"
#include "documents/document_blocks.h"
#include "documents/pdf_page.h"
#include "documents/signature_image.h"
#include "documents/text_formats.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

namespace tallimor {
namespace {

constexpr int kTemplatePoints = 10;
const QColor kTemplateGrey(0x75, 0x75, 0x75);

constexpr qreal kBelowHeader = 16;
constexpr qreal kAboveRule = 40;
constexpr qreal kBelowRule = 8;
// The signature stands in the space above the rule, as ink above a signing line: 2½ inches
// wide, its height as drawn (the pad's 3:1).
constexpr qreal kSignatureWidth = 180;
constexpr qreal kAboveSignature = 16;
constexpr qreal kBelowSignature = 4;

// The default block format keeps a line from inheriting the previous block's top margin, so the
// lines after "Signer: " follow without a gap.
void insertLine(QTextCursor& cursor, const QString& text, const QTextCharFormat& format = pdf::textFormat())
{
    cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(shownText(text), format);
}

// The default template opens with the title the header already gives: it is printed once.
QString bodyUnderTitle(const QString& body, const QString& title)
{
    // With the body "Rental Agreement\n\nThe renter" the first line ends at 16 and matches the
    // title whatever its case; the blank line after it goes too, leaving "The renter". A body that
    // is only the title gives an empty string.
    const qsizetype end = body.indexOf(QLatin1Char('\n'));
    const QString first = end < 0 ? body : body.left(end);
    if (first.trimmed().compare(title, Qt::CaseInsensitive) != 0)
        return body;
    QString rest = end < 0 ? QString() : body.mid(end + 1);
    while (rest.startsWith(QLatin1Char('\n')))
        rest.remove(0, 1);
    return rest;
}

} // namespace

QString agreementDocumentFileName(const SignedAgreement& agreement)
{
    return QStringLiteral("agreement-") + agreement.id + QStringLiteral(".pdf");
}

namespace {

void writeAgreement(pdf::PdfPage& page, const SignedAgreement& agreement, const BusinessProfile& profile)
{
    QTextCursor cursor(&page.document());
    cursor.beginEditBlock();
    const QString title = QStringLiteral("RENTAL AGREEMENT");
    pdf::insertHeader(cursor, profile, title, kBelowHeader);
    pdf::insertParagraphs(cursor, bodyUnderTitle(agreement.filledBody, title), pdf::textFormat(), QTextBlockFormat());

    const QImage signature = signatureImage(agreement);
    // Without an image the rule stands 40 points down, leaving room to sign by hand. A non-null
    // QImage also has a width above zero, which the height's division below needs.
    if (signature.isNull()) {
        pdf::insertRule(cursor, kAboveRule);
    } else {
        const QUrl name(QStringLiteral("signature.png"));
        // The text holds only the image's name, so the resource must be registered under that same
        // name to be found when the page is laid out.
        page.document().addResource(QTextDocument::ImageResource, name, signature);
        QTextBlockFormat above;
        above.setTopMargin(kAboveSignature);
        cursor.insertBlock(above, pdf::textFormat());
        QTextImageFormat image;
        image.setName(name.toString());
        image.setWidth(kSignatureWidth);
        // Keeps the image's proportions: 600 by 200 pixels gives 180 * 200 / 600 = 60 points.
        image.setHeight(kSignatureWidth * signature.height() / signature.width());
        cursor.insertImage(image);
        pdf::insertRule(cursor, kBelowSignature);
    }
    // insertRule leaves the cursor in the rule's own block, so the signer needs a new one.
    QTextBlockFormat belowRule;
    belowRule.setTopMargin(kBelowRule);
    cursor.insertBlock(belowRule, pdf::textFormat());
    cursor.insertText(QStringLiteral("Signer: ") + shownText(agreement.signerName), pdf::textFormat());
    if (agreement.isSigned())
        insertLine(cursor, QStringLiteral("Signed: ") + dates::formatDate(*agreement.signedAt));
    insertLine(cursor, QStringLiteral("Template: ") + agreement.templateName + QStringLiteral(" v")
                           + QString::number(agreement.templateVersion),
               pdf::textFormat(kTemplatePoints, false, kTemplateGrey));
    cursor.endEditBlock();
}

} // namespace

QByteArray agreementDocument(const SignedAgreement& agreement, const BusinessProfile& profile)
{
    pdf::PdfPage page(QStringLiteral("Rental agreement"));
    writeAgreement(page, agreement, profile);
    return page.finish();
}

void paintAgreement(QPagedPaintDevice& device, const SignedAgreement& agreement, const BusinessProfile& profile)
{
    pdf::PdfPage page(QStringLiteral("Rental agreement"));
    writeAgreement(page, agreement, profile);
    page.paintOn(device);
}

} // namespace tallimor

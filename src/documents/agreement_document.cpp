/*
 * Lays out one agreement as a text document and returns it as PDF bytes. A single cursor writes
 * from top to bottom, so the order of the calls is the order on the page: header, agreement text,
 * rule, signer, date and template.
 */
#include "documents/agreement_document.h"

#include "core/dates.h"
#include "data/models/business_profile.h"
#include "data/models/signed_agreement.h"
#include "documents/document_blocks.h"
#include "documents/pdf_page.h"
#include "documents/text_formats.h"

#include <QTextBlockFormat>
#include <QTextCursor>

namespace tallimor {
namespace {

constexpr int kTemplatePoints = 10;
const QColor kTemplateGrey(0x75, 0x75, 0x75);

constexpr qreal kBelowHeader = 16;
constexpr qreal kAboveRule = 40;
constexpr qreal kBelowRule = 8;

void insertLine(QTextCursor& cursor, const QString& text, const QTextCharFormat& format = pdf::textFormat())
{
    // A block format is passed each time, because insertBlock without one would carry over the
    // previous block's margins.
    cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(text, format);
}

} // namespace

QString agreementDocumentFileName(const SignedAgreement& agreement)
{
    return QStringLiteral("agreement-") + agreement.id + QStringLiteral(".pdf");
}

QByteArray agreementDocument(const SignedAgreement& agreement, const BusinessProfile& profile)
{
    pdf::PdfPage page(QStringLiteral("Rental agreement"));
    QTextCursor cursor(&page.document());
    cursor.beginEditBlock();
    pdf::insertHeader(cursor, profile, QStringLiteral("RENTAL AGREEMENT"), kBelowHeader);
    pdf::insertParagraphs(cursor, agreement.filledBody, pdf::textFormat(), QTextBlockFormat());

    pdf::insertRule(cursor, kAboveRule);
    // A fresh format also leaves out the ruler property set by insertRule, which would otherwise
    // draw a second line.
    QTextBlockFormat belowRule;
    belowRule.setTopMargin(kBelowRule);
    cursor.insertBlock(belowRule, pdf::textFormat());
    cursor.insertText(QStringLiteral("Signer: ") + agreement.signerName, pdf::textFormat());
    // signedAt may be empty, so it is read only once the agreement is signed.
    if (agreement.isSigned())
        insertLine(cursor, QStringLiteral("Signed: ") + dates::formatDate(*agreement.signedAt));
    insertLine(cursor, QStringLiteral("Template: ") + agreement.templateName + QStringLiteral(" v")
                           + QString::number(agreement.templateVersion),
               pdf::textFormat(kTemplatePoints, false, kTemplateGrey));
    cursor.endEditBlock();
    return page.finish();
}

} // namespace tallimor

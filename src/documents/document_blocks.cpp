/*
 * Writes the parts that documents share (two edge columns, a header, a rule, a totals table) at
 * the caller's cursor. The tables start from one borderless format, get their text through
 * writeLines and are left through moveBelowFrame, so the caller can write on from the same cursor.
 * insertHeader only measures its texts and leaves the table to insertEdgeColumns. Widths are
 * judged against the page size of the cursor's document, which must therefore be set first.
 */
#include "documents/document_blocks.h"

#include "core/money.h"
#include "core/shown_text.h"
#include "data/models/business_profile.h"
#include "documents/text_formats.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace tallimor::pdf {
namespace {

constexpr int kBusinessNamePoints = 18;
constexpr int kTitlePoints = 20;
constexpr qreal kTotalRowSpace = 2;
constexpr qreal kTitleGap = 24;

// Qt gives a new table a border and cell spacing; with all of it at zero the text reaches the
// edges of the text area.
QTextTableFormat plainTable()
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    return format;
}

void writeLines(QTextTableCell cell, const QList<TextLine>& lines, Qt::Alignment alignment)
{
    QTextCursor cursor = cell.firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A new cell already holds one empty block. The first line takes it over, as inserting
        // another would leave a blank line on top; three lines thus need two new blocks.
        if (i > 0)
            cursor.insertBlock(block, lines.at(i).format);
        else
            cursor.setBlockFormat(block);
        cursor.insertText(shownText(lines.at(i).text), lines.at(i).format);
    }
}

} // namespace

void insertEdgeColumns(QTextCursor& cursor, const QList<TextLine>& left, const QList<TextLine>& right,
                       qreal spaceBelow, qreal rightWidth)
{
    QTextTableFormat format = plainTable();
    format.setBottomMargin(spaceBelow);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    if (rightWidth > 0) {
        // On a page 500 points wide, a right column of 200 gets a share of 40 percent and the left
        // one 60.
        const qreal share = 100.0 * rightWidth / cursor.document()->pageSize().width();
        format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 100.0 - share),
                                          QTextLength(QTextLength::PercentageLength, share)});
    }
    QTextTable* table = cursor.insertTable(1, 2, format);
    writeLines(table->cellAt(0, 0), left, Qt::AlignLeft);
    writeLines(table->cellAt(0, 1), right, Qt::AlignRight);
    // insertTable puts the cursor in the first cell; without this step the next part would be
    // written inside the table.
    moveBelowFrame(cursor);
}

void insertHeader(QTextCursor& cursor, const BusinessProfile& profile, const QString& title, qreal spaceBelow)
{
    QList<TextLine> business{
        {profile.businessName.isEmpty() ? QStringLiteral("Your business") : profile.businessName,
         textFormat(kBusinessNamePoints, true)}};
    for (const QString& detail : {profile.address, profile.email, profile.phone}) {
        if (!detail.isEmpty())
            business << TextLine{detail, textFormat()};
    }
    // The title keeps its one line and a gap before it; a long business name wraps instead
    // of pressing against it.
    const qreal titleWidth = std::ceil(QFontMetricsF(bodyFont(kTitlePoints, true)).horizontalAdvance(title)) + kTitleGap;
    // Each text is measured in the font it is written in, and the widest counts, so a long address
    // can crowd the title as well as a long name. On a page 500 wide, a business of 330 and a
    // title of 180 with its gap make 510: the title keeps 180 and the business wraps in 320.
    qreal businessWidth = QFontMetricsF(bodyFont(kBusinessNamePoints, true)).horizontalAdvance(business.first().text);
    for (qsizetype i = 1; i < business.size(); ++i)
        businessWidth = std::max(businessWidth, QFontMetricsF(bodyFont()).horizontalAdvance(business.at(i).text));
    // Side by side when both fit with the gap; else the title keeps its line and the gap, and
    // the business wraps.
    const bool crowded = businessWidth + titleWidth > cursor.document()->pageSize().width();
    insertEdgeColumns(cursor, business, {{title, textFormat(kTitlePoints, true)}}, spaceBelow, crowded ? titleWidth : 0);
}

void insertRule(QTextCursor& cursor, qreal spaceAbove)
{
    // Qt draws the ruler with a cosmetic pen, one device pixel wide: one point on the
    // 72-dpi writer.
    QTextBlockFormat rule;
    rule.setTopMargin(spaceAbove);
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    // An empty block is still as tall as its font, so a 1-point font keeps the rule from taking up
    // a whole text line.
    cursor.insertBlock(rule, textFormat(1));
}

void insertTotals(QTextCursor& cursor, const QList<InvoiceTotalRow>& rows, qreal width, qreal spaceAbove, qreal spaceBelow)
{
    QTextTableFormat format = plainTable();
    format.setTopMargin(spaceAbove);
    format.setBottomMargin(spaceBelow);
    format.setWidth(QTextLength(QTextLength::FixedLength, width));
    format.setAlignment(Qt::AlignRight);
    QTextTable* table = cursor.insertTable(int(rows.size()), 2, format);
    for (int row = 0; row < rows.size(); ++row) {
        const InvoiceTotalRow& total = rows.at(row);
        const QTextCharFormat text = textFormat(kBodyPoints, total.bold);
        for (int column = 0; column < 2; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // Starts from the format the cell already has, so that only the padding changes. With
            // no cell spacing, the 2 points below one row and the 2 above the next put 4 between
            // them.
            QTextTableCellFormat padded = cell.format().toTableCellFormat();
            padded.setTopPadding(kTotalRowSpace);
            padded.setBottomPadding(kTotalRowSpace);
            cell.setFormat(padded);
            writeLines(cell, {{column == 0 ? total.label : Money::format(total.cents), text}},
                       column == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
    moveBelowFrame(cursor);
}

} // namespace tallimor::pdf

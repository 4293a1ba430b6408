#include "documents/paged_table.h"

#include "documents/text_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <cmath>

namespace tallimor::pdf {
namespace {

constexpr qreal kPadding = 5;
constexpr qreal kRule = 1;
const QColor kHeaderShade(0xE0, 0xE0, 0xE0);
// Room left unused at a page's foot. Qt moves a table that would begin within a few points of
// the foot to the next page before honouring its page break, which then leaves a page empty.
constexpr qreal kPageSlack = 12;

QTextTableFormat gridFormat(const QList<qreal>& widths)
{
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(kRule);
    format.setBorderBrush(Qt::black);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(kPadding);
    format.setMargin(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setHeaderRowCount(1);
    QList<QTextLength> constraints{QTextLength(QTextLength::VariableLength, 0)};
    for (const qreal width : widths)
        constraints << QTextLength(QTextLength::FixedLength, width);
    format.setColumnWidthConstraints(constraints);
    return format;
}

void fillCell(QTextTable* table, int row, int column, const QString& text, Qt::Alignment alignment, bool header)
{
    QTextTableCell cell = table->cellAt(row, column);
    if (header) {
        QTextTableCellFormat shade = cell.format().toTableCellFormat();
        shade.setBackground(kHeaderShade);
        cell.setFormat(shade);
    }
    QTextCursor cursor = cell.firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    cursor.insertText(text, textFormat(kBodyPoints, header));
}

} // namespace

PagedTable::PagedTable(QList<Column> columns, QList<QStringList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

void PagedTable::measureColumns()
{
    m_widths.clear();
    const QFont regular = bodyFont();
    const QFont bold = bodyFont(kBodyPoints, true);
    for (int column = 1; column < m_columns.size(); ++column) {
        qreal widest = textWidth(m_columns.at(column).header, bold);
        for (const QStringList& row : m_rows)
            widest = std::max(widest, textWidth(row.value(column), regular));
        m_widths << std::ceil(widest + 2 * kPadding + kRule);
    }
}

QTextTable* PagedTable::insertTable(QTextCursor& cursor, int firstRow, int rowCount, QTextTableFormat format)
{
    QTextTable* table = cursor.insertTable(rowCount + 1, int(m_columns.size()), format);
    for (int column = 0; column < m_columns.size(); ++column)
        fillCell(table, 0, column, m_columns.at(column).header, m_columns.at(column).alignment, true);
    for (int row = 0; row < rowCount; ++row) {
        const QStringList& texts = m_rows.at(firstRow + row);
        for (int column = 0; column < m_columns.size(); ++column)
            fillCell(table, row + 1, column, texts.value(column), m_columns.at(column).alignment, false);
    }
    moveBelowFrame(cursor);
    return table;
}

void PagedTable::insertWhole(QTextCursor& cursor)
{
    measureColumns();
    m_draft = insertTable(cursor, 0, int(m_rows.size()), gridFormat(m_widths));
}

void PagedTable::paginate()
{
    m_pageStarts = {0};
    if (!m_draft)
        return;
    QTextDocument* draft = m_draft->document();
    const qreal pageHeight = draft->pageSize().height();
    QAbstractTextDocumentLayout* layout = draft->documentLayout();
    layout->documentSize(); // lays the whole document out
    const qreal start = layout->blockBoundingRect(m_draft->cellAt(0, 0).firstCursorPosition().block()).top();

    // The rows' heights, from the whole table alone on an endless page, with a spare row below
    // so the last row is measured like the others. There the table's top edge is at 0.
    QTextDocument alone;
    alone.setDocumentMargin(draft->documentMargin());
    alone.setDefaultFont(draft->defaultFont());
    alone.setDefaultTextOption(draft->defaultTextOption());
    alone.setUseDesignMetrics(draft->useDesignMetrics());
    alone.setTextWidth(draft->pageSize().width());
    QTextCursor cursor(&alone);
    cursor.beginEditBlock(); // a table filled outside one is laid out again after every cell
    QTextTable* whole = insertTable(cursor, 0, int(m_rows.size()), gridFormat(m_widths));
    whole->appendRows(1);
    fillCell(whole, whole->rows() - 1, 0, QStringLiteral(" "), Qt::AlignLeft, false);
    cursor.endEditBlock();
    QList<qreal> tops; // where the text of the header, of each row and of the spare row begins
    for (int row = 0; row < whole->rows(); ++row)
        tops << alone.documentLayout()->blockBoundingRect(whole->cellAt(row, 0).firstCursorPosition().block()).top();
    const qreal inset = tops.at(0); // from the table's top edge to the header's text
    const qreal headerHeight = tops.at(1) - tops.at(0);

    qreal pageTop = std::floor((start - inset) / pageHeight) * pageHeight;
    qreal shift = start - inset; // from the table alone to where its rows sit on this page
    int rowsOnPage = 0;
    for (int row = 1; row <= m_rows.size(); ++row) {
        // A row ends at its bottom rule, just above where the next row's text begins.
        if (rowsOnPage > 0 && tops.at(row + 1) - kPadding + shift > pageTop + pageHeight - kPageSlack) {
            m_pageStarts << row - 1;
            pageTop += pageHeight;
            // On the next page the row comes right after the repeated header.
            shift = pageTop + inset + headerHeight - tops.at(row);
            rowsOnPage = 0;
        }
        ++rowsOnPage;
    }
}

void PagedTable::insertPages(QTextCursor& cursor)
{
    measureColumns();
    for (int page = 0; page < m_pageStarts.size(); ++page) {
        const int first = m_pageStarts.at(page);
        const int end = page + 1 < m_pageStarts.size() ? m_pageStarts.at(page + 1) : int(m_rows.size());
        QTextTableFormat format = gridFormat(m_widths);
        if (page > 0)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        insertTable(cursor, first, end - first, format);
    }
}

} // namespace tallimor::pdf

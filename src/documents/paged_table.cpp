#include "documents/paged_table.h"

#include "core/shown_text.h"
#include "documents/text_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace tallimor::pdf {
namespace {

constexpr qreal kPadding = 5; // from a rule to the text
constexpr qreal kRule = 1;
const QColor kHeaderShade(0xE0, 0xE0, 0xE0);
// Room left unused at a page's foot. Qt moves a table that would begin within a few points of
// the foot to the next page before honouring its page break, which then leaves a page empty.
constexpr qreal kPageSlack = 12;

QTextTableFormat gridFormat(const QList<qreal>& widths)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setHeaderRowCount(1);
    QList<QTextLength> constraints;
    for (const qreal width : widths)
        constraints << QTextLength(QTextLength::FixedLength, width);
    format.setColumnWidthConstraints(constraints);
    return format;
}

// The room a cell keeps on one side: the padding, and the rule's share there. An outer
// rule lies wholly inside the table; an inner one halfway in each of its two cells.
qreal inset(bool outer) { return kPadding + (outer ? kRule : kRule / 2); }

void fillCell(QTextTable* table, int row, int column, const QString& text, Qt::Alignment alignment)
{
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setTopPadding(inset(row == 0));
    format.setBottomPadding(inset(row == table->rows() - 1));
    format.setLeftPadding(inset(column == 0));
    format.setRightPadding(inset(column == table->columns() - 1));
    const bool header = row == 0;
    if (header)
        format.setBackground(kHeaderShade);
    cell.setFormat(format);
    QTextCursor cursor = cell.firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    cursor.insertText(shownText(text), textFormat(kBodyPoints, header));
}

qreal textTop(const QTextTable* table, int row)
{
    const QTextBlock block = table->cellAt(row, 0).firstCursorPosition().block();
    return table->document()->documentLayout()->blockBoundingRect(block).top();
}

} // namespace

PagedTable::PagedTable(QList<Column> columns, QList<QStringList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

void PagedTable::measureColumns(qreal tableWidth)
{
    if (!m_widths.isEmpty() && m_measuredWidth == tableWidth)
        return;
    m_measuredWidth = tableWidth;
    const QFont regular = bodyFont();
    const QFont bold = bodyFont(kBodyPoints, true);
    m_widths = {0};
    qreal others = 0;
    for (int column = 1; column < m_columns.size(); ++column) {
        qreal widest = textWidth(m_columns.at(column).header, bold);
        for (const QStringList& row : m_rows)
            widest = std::max(widest, textWidth(row.value(column), regular));
        const bool last = column == m_columns.size() - 1;
        m_widths << std::ceil(widest + inset(false) + inset(last));
        others += m_widths.last();
    }
    m_widths[0] = std::max(tableWidth - others, 2 * inset(true));
}

QTextTable* PagedTable::insertTable(QTextCursor& cursor, int firstRow, int rowCount, const QTextTableFormat& format,
                                    bool spareRow) const
{
    QTextTable* table = cursor.insertTable(rowCount + 1 + (spareRow ? 1 : 0), int(m_columns.size()), format);
    for (int column = 0; column < m_columns.size(); ++column)
        fillCell(table, 0, column, m_columns.at(column).header, m_columns.at(column).alignment);
    for (int row = 0; row < rowCount; ++row) {
        const QStringList& texts = m_rows.at(firstRow + row);
        for (int column = 0; column < m_columns.size(); ++column)
            fillCell(table, row + 1, column, texts.value(column), m_columns.at(column).alignment);
    }
    if (spareRow)
        fillCell(table, rowCount + 1, 0, QStringLiteral(" "), Qt::AlignLeft);
    moveBelowFrame(cursor);
    return table;
}

void PagedTable::insertDraft(QTextCursor& cursor)
{
    measureColumns(cursor.document()->pageSize().width());
    m_draft = insertTable(cursor, 0, std::min(int(m_rows.size()), 1), gridFormat(m_widths));
}

void PagedTable::paginate()
{
    m_pageStarts = {0};
    m_breakBefore = false;
    if (!m_draft || m_rows.isEmpty())
        return;
    QTextDocument* draft = m_draft->document();
    const qreal pageHeight = draft->pageSize().height();
    const qreal start = textTop(m_draft, 0);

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
    QTextTable* whole = insertTable(cursor, 0, int(m_rows.size()), gridFormat(m_widths), true);
    cursor.endEditBlock();
    QList<qreal> tops; // where the text of the header, of each row and of the spare row begins
    for (int row = 0; row < whole->rows(); ++row)
        tops << textTop(whole, row);
    const qreal headerTop = tops.at(0); // from the table's top edge to the header's text
    const qreal headerHeight = tops.at(1) - tops.at(0);

    const qreal tableTop = start - headerTop;
    qreal pageTop = std::floor(tableTop / pageHeight) * pageHeight;
    qreal shift = tableTop; // from the table alone to where its rows sit on this page
    int rowsOnPage = 0;
    const auto nextPage = [&](int row) {
        pageTop += pageHeight;
        // There the row comes right after the header, repeated at the page's top.
        shift = pageTop + headerTop + headerHeight - tops.at(row);
        rowsOnPage = 0;
    };
    for (int row = 1; row <= m_rows.size(); ++row) {
        // A row ends at the rule above the next row's text.
        const qreal bottom = tops.at(row + 1) - inset(false) + shift;
        if (bottom > pageTop + pageHeight - kPageSlack) {
            if (rowsOnPage > 0) {
                m_pageStarts << row - 1;
                nextPage(row);
            } else if (tableTop > pageTop + kRule) {
                // Not even the first row fits under the header: the table starts a page.
                m_breakBefore = true;
                nextPage(row);
            }
            // Else the row is taller than a page: it stays under the header all the same.
        }
        ++rowsOnPage;
    }

    // What the draft holds below the table (the totals, notes) follows the last rows: when
    // it would stand alone on a page, the last row goes over with it, so no page holds
    // totals without a line of what they add up.
    QAbstractTextDocumentLayout* layout = draft->documentLayout();
    const qreal tail = layout->documentSize().height() - layout->frameBoundingRect(m_draft).bottom();
    const int rows = int(m_rows.size());
    const qreal lastBottom = tops.at(rows + 1) - inset(false) + shift;
    const qreal lastRowHeight = tops.at(rows + 1) - tops.at(rows);
    const bool tailFitsAPage = headerTop + headerHeight + lastRowHeight + tail < pageHeight - kPageSlack;
    if (rowsOnPage > 1 && tail > 0 && lastBottom + tail > pageTop + pageHeight - kPageSlack && tailFitsAPage)
        m_pageStarts << rows - 1;
}

void PagedTable::insertPages(QTextCursor& cursor)
{
    measureColumns(cursor.document()->pageSize().width());
    m_tables.clear();
    for (int page = 0; page < m_pageStarts.size(); ++page) {
        const int first = m_pageStarts.at(page);
        const int end = page + 1 < m_pageStarts.size() ? m_pageStarts.at(page + 1) : int(m_rows.size());
        QTextTableFormat format = gridFormat(m_widths);
        if (page > 0 || m_breakBefore)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_tables << insertTable(cursor, first, end - first, format);
    }
}

void PagedTable::drawGrids(QPainter& painter, const QRectF& view) const
{
    for (const QPointer<QTextTable>& table : m_tables) {
        if (!table)
            continue;
        QAbstractTextDocumentLayout* layout = table->document()->documentLayout();
        // Rows begin at their text less the room above it; the last ends below its tallest cell.
        QList<qreal> ys;
        for (int row = 0; row < table->rows(); ++row)
            ys << textTop(table, row) - inset(row == 0);
        const int last = table->rows() - 1;
        qreal bottom = ys.last();
        for (int column = 0; column < table->columns(); ++column) {
            const QTextBlock block = table->cellAt(last, column).lastCursorPosition().block();
            bottom = std::max(bottom, layout->blockBoundingRect(block).bottom() + inset(true));
        }
        ys << bottom;
        if (ys.first() >= view.bottom() || ys.last() <= view.top())
            continue;
        // The columns are as wide as they were set, from the left edge of the text area.
        QList<qreal> xs{0};
        for (const qreal width : m_widths)
            xs << xs.last() + width;

        const auto rule = [&painter](const QRectF& line) { painter.fillRect(line, Qt::black); };
        for (int i = 0; i < ys.size(); ++i) {
            const qreal y = i == 0 ? ys.at(i) : i == ys.size() - 1 ? ys.at(i) - kRule : ys.at(i) - kRule / 2;
            rule(QRectF(xs.first(), y, xs.last() - xs.first(), kRule));
        }
        for (int i = 0; i < xs.size(); ++i) {
            const qreal x = i == 0 ? xs.at(i) : i == xs.size() - 1 ? xs.at(i) - kRule : xs.at(i) - kRule / 2;
            rule(QRectF(x, ys.first(), kRule, ys.last() - ys.first()));
        }
    }
}

} // namespace tallimor::pdf

#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <Qt>

class QPainter;
class QRectF;
class QTextCursor;
class QTextTable;
class QTextTableFormat;

namespace tallimor::pdf {

// A grid of text under a shaded header row, over as many pages as it needs, written as one
// table per page, each beginning with the header row, so no row is cut at a page break.
//
// The document is first written as a draft with the header and the first row only, to
// learn where the table begins; the rows, measured on their own, are then dealt out to
// pages, and the document written with the tables. The tables have no margins: Qt counts a
// table's top margin again at the foot of each page. Nor have they borders: Qt's borders
// cost more to lay out and draw than the whole rest of a long invoice, so the grid is drawn
// after the text (drawGrids).
class PagedTable {
public:
    struct Column {
        QString header;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    // The first column takes the width the others leave; they are as wide as their widest text.
    PagedTable(QList<Column> columns, QList<QStringList> rows);

    // Writes the header and the first row at the cursor of a draft (PdfPage::draftDocument)
    // and leaves the cursor below them.
    void insertDraft(QTextCursor& cursor);
    // Which rows go on which page, from where the table begins in the draft.
    void paginate();
    // Writes one table per page at the cursor (the whole table before paginate) and leaves
    // the cursor below the last.
    void insertPages(QTextCursor& cursor);
    // Draws the 1-pt lines around and between the cells of the tables insertPages wrote
    // that show in `view` (in document coordinates).
    void drawGrids(QPainter& painter, const QRectF& view) const;

    // The index of the first row of each page.
    const QList<int>& pageStarts() const { return m_pageStarts; }

private:
    void measureColumns(qreal tableWidth);
    QTextTable* insertTable(QTextCursor& cursor, int firstRow, int rowCount, const QTextTableFormat& format,
                            bool spareRow = false) const;

    QList<Column> m_columns;
    QList<QStringList> m_rows;
    QList<qreal> m_widths; // of every column, with their padding
    qreal m_measuredWidth = 0; // of the table the widths were measured for
    QPointer<QTextTable> m_draft;
    QList<QPointer<QTextTable>> m_tables;
    QList<int> m_pageStarts{0};
    bool m_breakBefore = false; // the first table begins on a new page
};

} // namespace tallimor::pdf

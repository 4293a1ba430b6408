#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <Qt>

class QTextCursor;
class QTextTable;
class QTextTableFormat;

namespace tallimor::pdf {

// A grid of text under a shaded header row, over as many pages as it needs. A table with
// collapsed borders that runs across a page break loses the bottom rule of each page's last
// row, and Qt may cut a row between its lines. So the document is first written as a draft
// with the table whole, to learn where the table begins; the rows, measured on their own,
// are dealt out to pages, and the document is then written with one table per page, each
// beginning with the header row.
// The tables have no margins: Qt counts a table's top margin again at the foot of each page,
// which the page's rows would then not fill; the part above keeps the space instead.
class PagedTable {
public:
    struct Column {
        QString header;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    // The first column takes the width the others leave; they are as wide as their widest text.
    PagedTable(QList<Column> columns, QList<QStringList> rows);

    // Writes the whole table at the cursor of a draft (PdfPage::draftDocument) and leaves the
    // cursor below it.
    void insertWhole(QTextCursor& cursor);
    // Which rows go on which page, from where the table begins in the draft.
    void paginate();
    // Writes one table per page at the cursor (the whole table before paginate) and leaves
    // the cursor below the last.
    void insertPages(QTextCursor& cursor);

    // The index of the first row of each page.
    const QList<int>& pageStarts() const { return m_pageStarts; }

private:
    void measureColumns();
    QTextTable* insertTable(QTextCursor& cursor, int firstRow, int rowCount, QTextTableFormat format);

    QList<Column> m_columns;
    QList<QStringList> m_rows;
    QList<qreal> m_widths; // of every column but the first, with padding and rule
    QPointer<QTextTable> m_draft;
    QList<int> m_pageStarts{0};
};

} // namespace tallimor::pdf

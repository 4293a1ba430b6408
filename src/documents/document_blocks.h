#pragma once
#include "data/models/invoice_totals.h"
#include <QList>
#include <QString>
#include <QTextCharFormat>

class QTextCursor;

namespace tallimor {
struct BusinessProfile;
}

namespace tallimor::pdf {

// One line of text in its own format.
struct TextLine {
    QString text;
    QTextCharFormat format;
};

// Parts are tables (frames) placed one below the other, with the space between two as a
// margin of one of them: Qt's layout gives the empty block between two frames no height, so
// it cannot hold the space. Each insert leaves the cursor in the block below what it wrote.

// Two stacks of lines pushed to the left and right edges of the text area, tops aligned,
// each aligned to its own edge. With a `rightWidth` the right stack is that wide and the
// left one wraps in the rest; otherwise the columns share the width as their text asks.
void insertEdgeColumns(QTextCursor& cursor, const QList<TextLine>& left, const QList<TextLine>& right,
                       qreal spaceBelow = 0, qreal rightWidth = 0);

// The top of every document: the business on the left (its name, or "Your business", then
// address, email and phone when given) and the document's title on the right.
void insertHeader(QTextCursor& cursor, const BusinessProfile& profile, const QString& title, qreal spaceBelow);

// A 1-pt line across the text area, `spaceAbove` below the cursor's block, in a block of its own.
void insertRule(QTextCursor& cursor, qreal spaceAbove);

// The rows as one block, each a label and an amount pushed to the edges with 2 pt above
// and below, bold when the row is; `width` points wide against the right margin. (Qt drops the top
// margin of a block that follows a table, so the space below is the table's.)
void insertTotals(QTextCursor& cursor, const QList<InvoiceTotalRow>& rows, qreal width, qreal spaceAbove, qreal spaceBelow);

} // namespace tallimor::pdf

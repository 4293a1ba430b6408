#pragma once
#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextFormat>

class QTextCursor;

namespace tallimor::pdf {

// Body text size; headings name their own.
inline constexpr int kBodyPoints = 11;

// The system's sans-serif family: documents bring no font of their own. Sized in pixels,
// which the layout takes as points (see PdfPage).
QFont bodyFont(int points = kBodyPoints, bool bold = false);
QTextCharFormat textFormat(int points = kBodyPoints, bool bold = false, const QColor& color = Qt::black);
// The width `text` takes in `font`, as the document's layout measures it.
qreal textWidth(const QString& text, const QFont& font);

// Writes `text` from the cursor's block on, one block per line; the cursor's block takes
// `first` (space above), the blocks after it plain spacing.
void insertParagraphs(QTextCursor& cursor, const QString& text, const QTextCharFormat& format,
                      const QTextBlockFormat& first);
// Leaves the table or frame the cursor is in for the block after it.
void moveBelowFrame(QTextCursor& cursor);

} // namespace tallimor::pdf

/*
 * Makes the fonts and formats of the documents, measures text and writes it through a cursor.
 * textFormat takes its font from bodyFont, so a width measured with that same font and size fits
 * the text insertParagraphs writes with the format.
 */
#include "documents/text_formats.h"

#include "core/shown_text.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>

namespace tallimor::pdf {

QFont bodyFont(int points, bool bold)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(points);
    font.setBold(bold);
    return font;
}

QTextCharFormat textFormat(int points, bool bold, const QColor& color)
{
    QTextCharFormat format;
    format.setFont(bodyFont(points, bold), QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    return format;
}

qreal textWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line is made far wider than ordinary text, so the natural width is that of the text
    // itself.
    if (line.isValid())
        line.setLineWidth(1e6);
    const qreal width = line.isValid() ? line.naturalTextWidth() : 0;
    layout.endLayout();
    return width;
}

void insertParagraphs(QTextCursor& cursor, const QString& text, const QTextCharFormat& format,
                      const QTextBlockFormat& first)
{
    QString normalized = text;
    // The pair is replaced first; otherwise each "\r\n" would count as two line ends and leave an
    // empty block.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normalized.split(u'\n');
    cursor.setBlockFormat(first);
    cursor.setBlockCharFormat(format);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(shownText(lines.at(i)), format);
    }
}

void moveBelowFrame(QTextCursor& cursor)
{
    // The frame's last position is still inside it, so the move to the next block is what leaves
    // it.
    QTextFrame* frame = cursor.currentFrame();
    cursor = frame->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace tallimor::pdf

#include "documents/pdf_page.h"

#include "documents/text_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <cmath>
#include <stdexcept>

namespace tallimor::pdf {

namespace {

constexpr qreal kFooterBand = 20;
constexpr int kFooterPoints = 8;

} // namespace

QPageLayout documentPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin),
                       QPageLayout::Point);
}

void paintInPoints(QPainter& painter, const QPagedPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
}

PdfPage::PdfPage(const QString& title, const QString& footer)
    : m_footer(footer)
    , m_flowHeight(footer.isEmpty() ? kTextHeight : kTextHeight - kFooterBand)
    , m_buffer(&m_bytes)
    , m_writer(&m_buffer)
    , m_document(std::make_unique<QTextDocument>())
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(72);
    m_writer.setPageLayout(documentPageLayout());
    m_writer.setTitle(title);
    m_writer.setCreator(QStringLiteral("Tallimor"));
    setUp(*m_document);
}

void PdfPage::setUp(QTextDocument& document)
{
    document.setUndoRedoEnabled(false);
    // No paint device: the layout then scales no length by a screen's resolution, and with
    // fonts sized in pixels one unit of it is one point on the 72-dpi writer.
    document.setUseDesignMetrics(true);
    document.setDefaultFont(bodyFont());
    document.setDocumentMargin(0);
    // A word wider than the page still breaks inside the margins.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPageSize(QSizeF(kTextWidth, m_flowHeight));
}

std::unique_ptr<QTextDocument> PdfPage::draftDocument()
{
    auto document = std::make_unique<QTextDocument>();
    setUp(*document);
    return document;
}

void PdfPage::keepBlocksOnTheirPages()
{
    // Qt draws every line of a block it draws, so a paragraph running over a page break
    // would be written whole onto both pages, the other page's part cut off by the clip but
    // still there for a reader's search or copy. Each such paragraph is cut into two blocks
    // where the new page begins; the lines stay where they were.
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    QList<int> cuts; // document positions, in order
    for (auto it = m_document->rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue; // a table: its rows were dealt out to pages already
        const qreal top = layout->blockBoundingRect(block).top(); // lines are placed from here
        const QTextLayout* lines = block.layout();
        int page = int(std::floor(top / m_flowHeight));
        for (int line = 0; line < lines->lineCount(); ++line) {
            const int linePage = int(std::floor((top + lines->lineAt(line).y()) / m_flowHeight));
            if (linePage != page && line > 0)
                cuts << block.position() + lines->lineAt(line).textStart();
            page = linePage;
        }
    }
    if (cuts.isEmpty())
        return;
    QTextCursor cursor(m_document.get());
    cursor.beginEditBlock();
    // From the end, so the positions before stay valid.
    for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
        cursor.setPosition(*it);
        QTextBlockFormat before = cursor.blockFormat();
        QTextBlockFormat after = before;
        before.setBottomMargin(0);
        cursor.setBlockFormat(before);
        after.setTopMargin(0);
        cursor.insertBlock(after, cursor.charFormat());
    }
    cursor.endEditBlock();
}

QByteArray PdfPage::finish(const Overlay& overlay)
{
    paintOn(m_writer, overlay);
    m_buffer.close();
    return m_bytes;
}

void PdfPage::paintOn(QPagedPaintDevice& device, const Overlay& overlay)
{
    keepBlocksOnTheirPages(); // a second time finds nothing more to cut
    if (&device != &m_writer && !device.setPageLayout(documentPageLayout()))
        throw std::runtime_error("The printer cannot take the document's page size.");
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    const int pages = m_document->pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("The PDF document could not be started.");
    paintInPoints(painter, device);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage())
            throw std::runtime_error("The PDF document could not get another page.");
        // The layout is one long strip of pages; each page shows its own stretch of it.
        const QRectF view(0, page * m_flowHeight, kTextWidth, m_flowHeight);
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line touching the clip: a line that begins right at the foot
        // would also be written, cut off, onto the page before, where a reader still finds it.
        context.clip = view.adjusted(0, 0.01, 0, -0.01);
        context.palette.setColor(QPalette::Text, Qt::black);
        // Horizontal rules take one of these, depending on the Qt version.
        context.palette.setColor(QPalette::WindowText, Qt::black);
        context.palette.setColor(QPalette::Dark, Qt::black);
        layout->draw(&painter, context);
        if (overlay)
            overlay(painter, view);
        painter.restore();
        if (!m_footer.isEmpty() && pages > 1)
            drawFooter(painter, page + 1, pages);
    }
    if (!painter.end())
        throw std::runtime_error("The PDF document could not be finished.");
}

void PdfPage::drawFooter(QPainter& painter, int page, int pages) const
{
    // The writer's painter works in points from the text area's top left corner.
    const QRectF band(0, kTextHeight - kFooterBand, kTextWidth, kFooterBand);
    painter.save();
    painter.setFont(bodyFont(kFooterPoints));
    painter.setPen(QColor(0x61, 0x61, 0x61));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignBottom, m_footer);
    painter.drawText(band, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    painter.restore();
}

} // namespace tallimor::pdf

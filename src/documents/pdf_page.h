#pragma once
#include <QBuffer>
#include <QPageLayout>
#include <QByteArray>
#include <QPdfWriter>
#include <QTextDocument>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace tallimor::pdf {

// Every document is printed on US Letter, portrait, with one-inch margins, measured in points.
inline constexpr qreal kPageWidth = 612;
inline constexpr qreal kPageHeight = 792;
inline constexpr qreal kMargin = 72;
inline constexpr qreal kTextWidth = kPageWidth - 2 * kMargin;
inline constexpr qreal kTextHeight = kPageHeight - 2 * kMargin;

// The document pages' layout: US Letter with one-inch margins.
QPageLayout documentPageLayout();

// Lets one unit of `painter` be one point on `device`, whatever the device's resolution.
void paintInPoints(QPainter& painter, const QPagedPaintDevice& device);

// One PDF being made: a text document laid out on the text area of the page, in points (the
// writer works at 72 dpi, so one unit of the layout is one point on paper).
class PdfPage {
public:
    // With a `footer` (an invoice's number), a document of more than one page carries it at
    // the foot of every page with "Page 2 of 9", inside the margins: the running text
    // stops that much higher on every page.
    explicit PdfPage(const QString& title, const QString& footer = {});
    PdfPage(const PdfPage&) = delete;
    PdfPage& operator=(const PdfPage&) = delete;

    QTextDocument& document() { return *m_document; }
    // How much of each page's text area the running text fills.
    qreal flowHeight() const { return m_flowHeight; }
    // A document laid out exactly like this page's, for writing a draft to measure.
    std::unique_ptr<QTextDocument> draftDocument();

    // Something drawn over each page's text: `draw` gets the painter in document coordinates
    // and the stretch of the document the page shows.
    using Overlay = std::function<void(QPainter& painter, const QRectF& view)>;

    // Paints every page of the document and `overlay` over each, and answers the PDF.
    // Throws std::runtime_error when the writer fails.
    QByteArray finish(const Overlay& overlay = {});
    // Paints the same pages on `device` instead (a printer), at its own resolution: one
    // routine for paper and PDF. Throws std::runtime_error when the device fails.
    void paintOn(QPagedPaintDevice& device, const Overlay& overlay = {});

private:
    void setUp(QTextDocument& document);
    void keepBlocksOnTheirPages();
    void drawFooter(QPainter& painter, int page, int pages) const;

    QString m_footer;
    qreal m_flowHeight;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace tallimor::pdf

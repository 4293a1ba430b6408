#include "documents/label_sheet.h"

#include "core/qr_modules.h"
#include "documents/text_formats.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tallimor {
namespace {

constexpr int kMaxNameLines = 3;

// The modules as black squares filling `square`; the label's padding is the quiet zone.
// One path per code: small to write, and no seams between modules when a reader renders it.
void drawCode(QPainter& painter, const QRectF& square, const QrModules& modules)
{
    if (modules.isEmpty())
        return;
    const qreal module = square.width() / modules.size;
    QPainterPath path;
    for (const QRect& run : modules.darkRuns())
        path.addRect(square.left() + run.x() * module, square.top() + run.y() * module, run.width() * module, module);
    painter.fillPath(path, Qt::black);
}

// `text` broken into lines of at most `width`, at most `maxLines` of them; the last one
// ends in an ellipsis when the text goes on.
QStringList wrapped(const QString& text, const QFont& font, qreal width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The rest of the text goes on this last line, cut if too long.
            const QFontMetricsF metrics(font);
            lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void drawLabel(QPainter& painter, const QRectF& label, qreal padding, const ItemLabel& item)
{
    const QRectF inside = label.adjusted(padding, padding, -padding, -padding);
    const qreal codeSide = std::min(inside.height(), inside.width() * 0.45);
    const QRectF code(inside.left(), inside.center().y() - codeSide / 2, codeSide, codeSide);
    drawCode(painter, code, encodeQrCode(item.code));

    const qreal gap = std::max(padding * 0.8, 6.0);
    const QRectF text(code.right() + gap, inside.top(), inside.right() - code.right() - gap, inside.height());
    const int nameSize = std::clamp(int(std::floor(inside.height() / 6)), 8, 11);
    const QFont nameFont = pdf::bodyFont(nameSize, true);
    const QFont skuFont = pdf::bodyFont(nameSize - 1);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF skuMetrics(skuFont);
    const qreal skuHeight = item.sku.isEmpty() ? 0 : skuMetrics.height() + 2;
    const int nameLines = std::clamp(int((text.height() - skuHeight) / nameMetrics.height()), 1, kMaxNameLines);
    const QStringList name = wrapped(item.name.simplified(), nameFont, text.width(), nameLines);

    // The block of text centred beside the code.
    const qreal height = name.size() * nameMetrics.height() + skuHeight;
    qreal top = text.top() + std::max(0.0, (text.height() - height) / 2);
    painter.setPen(Qt::black);
    painter.setFont(nameFont);
    for (const QString& line : name) {
        painter.drawText(QPointF(text.left(), top + nameMetrics.ascent()), line);
        top += nameMetrics.height();
    }
    if (!item.sku.isEmpty()) {
        painter.setFont(skuFont);
        painter.drawText(QPointF(text.left(), top + 2 + skuMetrics.ascent()),
                         skuMetrics.elidedText(item.sku.simplified(), Qt::ElideRight, text.width()));
    }
}

} // namespace

QString noLabelsText()
{
    return QStringLiteral("No items to print labels for.");
}

QString labelSheetFileName()
{
    return QStringLiteral("item-labels.pdf");
}

QByteArray labelSheetDocument(const LabelSheetLayout& layout, const QList<ItemLabel>& labels,
                              const LabelProgress& progress)
{
    if (labels.isEmpty())
        throw std::invalid_argument(noLabelsText().toStdString());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dpi one unit of the painter is one point on paper.
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(layout.page), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        writer.setTitle(QStringLiteral("Item labels"));
        writer.setCreator(QStringLiteral("Tallimor"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("The PDF document could not be started.");
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int perPage = layout.perPage();
        for (int i = 0; i < labels.size(); ++i) {
            if (i > 0 && i % perPage == 0) {
                if (progress)
                    progress(i);
                if (!writer.newPage())
                    throw std::runtime_error("The PDF document could not get another page.");
            }
            drawLabel(painter, layout.labelRect(i % perPage), layout.padding, labels.at(i));
        }
        if (!painter.end())
            throw std::runtime_error("The PDF document could not be finished.");
    }
    if (progress)
        progress(int(labels.size()));
    return bytes;
}

} // namespace tallimor

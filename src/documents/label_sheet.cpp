#include "documents/label_sheet.h"

#include "core/qr_modules.h"
#include "core/shown_text.h"
#include "documents/pdf_page.h"
#include "documents/text_formats.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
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

struct LabelText {
    QFont nameFont;
    QFont skuFont;
    QStringList name;
    QString sku;

    qreal skuHeight() const { return sku.isEmpty() ? 0 : QFontMetricsF(skuFont).height() + 2; }
    qreal height() const { return name.size() * QFontMetricsF(nameFont).height() + skuHeight(); }
};

LabelText labelText(const ItemLabel& item, int nameSize, qreal width, int nameLines)
{
    LabelText text{pdf::bodyFont(nameSize, true), pdf::bodyFont(nameSize - 1), {}, {}};
    text.name = wrapped(item.name.simplified(), text.nameFont, width, nameLines);
    text.sku = QFontMetricsF(text.skuFont).elidedText(item.sku.simplified(), Qt::ElideRight, width);
    return text;
}

// The name's lines and the SKU under them, from `top`, each line placed by `alignment`
// within `left` and `width`.
void drawText(QPainter& painter, const LabelText& text, qreal left, qreal width, qreal top, Qt::Alignment alignment)
{
    const auto draw = [&](const QFont& font, const QString& typed, qreal y) {
        const QString line = shownText(typed);
        const QFontMetricsF metrics(font);
        const qreal x = alignment & Qt::AlignHCenter ? left + (width - metrics.horizontalAdvance(line)) / 2 : left;
        painter.setFont(font);
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
    };
    painter.setPen(Qt::black);
    for (const QString& line : text.name) {
        draw(text.nameFont, line, top);
        top += QFontMetricsF(text.nameFont).height();
    }
    if (!text.sku.isEmpty())
        draw(text.skuFont, text.sku, top + 2);
}

void drawLabel(QPainter& painter, const QRectF& label, qreal padding, const ItemLabel& item, const QrModules& modules)
{
    const QRectF inside = label.adjusted(padding, padding, -padding, -padding);
    const qreal gap = std::max(padding * 0.8, 6.0);

    // A squarish label has its text under the code, across the label's width: beside the
    // code a name would get a few letters a line.
    if (inside.height() > inside.width() * 0.6) {
        const int nameSize = std::clamp(int(std::floor(inside.height() / 12)), 8, 10);
        const LabelText text = labelText(item, nameSize, inside.width(), 2);
        // Room for two lines of name and the SKU on every label, so the codes are all one size.
        const qreal textRoom = 2 * QFontMetricsF(text.nameFont).height() + QFontMetricsF(text.skuFont).height() + 2;
        const qreal codeSide = std::min(inside.width(), inside.height() - textRoom - gap);
        const QRectF code(inside.center().x() - codeSide / 2, inside.top(), codeSide, codeSide);
        drawCode(painter, code, modules);
        drawText(painter, text, inside.left(), inside.width(), code.bottom() + gap, Qt::AlignHCenter);
        return;
    }

    const qreal codeSide = std::min(inside.height(), inside.width() * 0.45);
    const QRectF code(inside.left(), inside.center().y() - codeSide / 2, codeSide, codeSide);
    drawCode(painter, code, modules);

    const QRectF beside(code.right() + gap, inside.top(), inside.right() - code.right() - gap, inside.height());
    const int nameSize = std::clamp(int(std::floor(inside.height() / 6)), 8, 11);
    LabelText text = labelText(item, nameSize, beside.width(), kMaxNameLines);
    // As many name lines as fit over the SKU.
    const int nameLines =
        std::clamp(int((beside.height() - text.skuHeight()) / QFontMetricsF(text.nameFont).height()), 1, kMaxNameLines);
    if (nameLines < kMaxNameLines)
        text = labelText(item, nameSize, beside.width(), nameLines);
    // The block of text centred beside the code.
    const qreal top = beside.top() + std::max(0.0, (beside.height() - text.height()) / 2);
    drawText(painter, text, beside.left(), beside.width(), top, Qt::AlignLeft);
}

} // namespace

QString noLabelsText()
{
    return QStringLiteral("No items to print labels for.");
}

QString tooLongCodeText(const QString& name)
{
    return QStringLiteral("The label of \"%1\" cannot hold its code: the code is too long for a QR code. "
                          "No labels were printed; leave that item out and print again.")
        .arg(shownText(name));
}

QString labelSheetFileName()
{
    return QStringLiteral("item-labels.pdf");
}

namespace {

QPageLayout sheetPageLayout(const LabelSheetLayout& layout)
{
    // Full page: the labels' positions are measured from the paper's corner, never moved in
    // by a printer's margins, and never scaled.
    QPageLayout page(QPageSize(layout.page), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    page.setMode(QPageLayout::FullPageMode);
    return page;
}

// Paints `pages` sheets, `drawSlot` called for each filled slot with its index over all sheets.
void paintSheets(QPagedPaintDevice& device, const LabelSheetLayout& layout, int slots,
                 const std::function<void(QPainter&, int index, const QRectF& label)>& drawSlot,
                 const LabelProgress& progress)
{
    if (!device.setPageLayout(sheetPageLayout(layout)))
        throw std::runtime_error("The printer cannot take the label sheet's page size.");
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("The PDF document could not be started.");
    pdf::paintInPoints(painter, device);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int perPage = layout.perPage();
    for (int i = 0; i < slots; ++i) {
        if (i > 0 && i % perPage == 0) {
            if (progress)
                progress(i);
            if (!device.newPage())
                throw std::runtime_error("The PDF document could not get another page.");
        }
        drawSlot(painter, i, layout.labelRect(i % perPage));
    }
    if (!painter.end())
        throw std::runtime_error("The PDF document could not be finished.");
    if (progress)
        progress(slots);
}

} // namespace

void paintLabelSheet(QPagedPaintDevice& device, const LabelSheetLayout& layout, const QList<ItemLabel>& labels,
                     const LabelProgress& progress)
{
    if (labels.isEmpty())
        throw std::invalid_argument(noLabelsText().toStdString());
    // A label without its code would look printed and scan as nothing: none is printed.
    QList<QrModules> codes;
    codes.reserve(labels.size());
    for (const ItemLabel& label : labels) {
        codes << encodeQrCode(label.code);
        if (codes.last().isEmpty())
            throw std::invalid_argument(tooLongCodeText(label.name).toStdString());
    }
    paintSheets(
        device, layout, int(labels.size()),
        [&](QPainter& painter, int index, const QRectF& label) {
            drawLabel(painter, label, layout.padding, labels.at(index), codes.at(index));
        },
        progress);
}

void paintLabelOutlines(QPagedPaintDevice& device, const LabelSheetLayout& layout)
{
    paintSheets(
        device, layout, layout.perPage(),
        [](QPainter& painter, int, const QRectF& label) {
            // A hairline just inside the label: held against a sheet, it shows any offset.
            painter.setPen(QPen(Qt::black, 0.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(label.adjusted(0.25, 0.25, -0.25, -0.25));
        },
        {});
}

QByteArray labelSheetDocument(const LabelSheetLayout& layout, const QList<ItemLabel>& labels,
                              const LabelProgress& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dpi one unit of the painter is one point on paper.
        writer.setResolution(72);
        writer.setTitle(QStringLiteral("Item labels"));
        writer.setCreator(QStringLiteral("Tallimor"));
        paintLabelSheet(writer, layout, labels, progress);
    }
    return bytes;
}

std::optional<QString> labelSheetCutByEdge(const LabelSheetLayout& layout, const QMarginsF& edge)
{
    if (layout.fitsWithin(edge))
        return std::nullopt;
    QStringList fitting;
    for (const LabelSheetLayout& other : labelSheetLayouts()) {
        if (other.fitsWithin(edge))
            fitting << other.name;
    }
    const qreal widest = std::max({edge.left(), edge.top(), edge.right(), edge.bottom()});
    const QString millimetres = QString::number(widest * 25.4 / 72, 'f', 1).remove(QRegularExpression(QStringLiteral("\\.0$")));
    QString text = QStringLiteral("This printer cannot print within %1 mm of the edge; the outer labels would be cut. ")
                       .arg(millimetres);
    if (fitting.isEmpty())
        text += QStringLiteral("Print to PDF instead.");
    else
        text += QStringLiteral("Choose %1, or print to PDF.").arg(fitting.join(QStringLiteral(" or ")));
    return text;
}

} // namespace tallimor

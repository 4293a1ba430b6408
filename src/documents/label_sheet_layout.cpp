#include "documents/label_sheet_layout.h"

namespace tallimor {
namespace {

constexpr qreal kPointsPerInch = 72;
constexpr qreal kPointsPerMillimetre = 72 / 25.4;

constexpr qreal inches(qreal value) { return value * kPointsPerInch; }
constexpr qreal mm(qreal value) { return value * kPointsPerMillimetre; }

} // namespace

QRectF LabelSheetLayout::labelRect(int slot) const
{
    const int row = slot / columns;
    const int column = slot % columns;
    return {QPointF(firstLabel.x() + column * pitch.width(), firstLabel.y() + row * pitch.height()), labelSize};
}

QMarginsF LabelSheetLayout::margins() const
{
    const QRectF last = labelRect(perPage() - 1);
    return {firstLabel.x(), firstLabel.y(), pageSize.width() - last.right(), pageSize.height() - last.bottom()};
}

bool LabelSheetLayout::fitsWithin(const QMarginsF& edge) const
{
    // A hair of tolerance: makers give their margins rounded to a tenth of a millimetre.
    constexpr qreal kTolerance = 0.1;
    const QMarginsF sheet = margins();
    return sheet.left() + kTolerance >= edge.left() && sheet.top() + kTolerance >= edge.top()
        && sheet.right() + kTolerance >= edge.right() && sheet.bottom() + kTolerance >= edge.bottom();
}

QList<LabelSheetLayout> labelSheetLayouts()
{
    // The makers' published dimensions of the commonest sheets of each paper size.
    return {
        // US address labels, 30 up (the 5160 size): 3/16" side and 1/2" top margins,
        // 1/8" between columns, rows touching.
        {QStringLiteral("letter-30"), QStringLiteral("Letter, 30 labels of 2⅝ × 1 in"), QPageSize::Letter,
         QSizeF(inches(8.5), inches(11)), QPointF(inches(0.1875), inches(0.5)), QSizeF(inches(2.625), inches(1)),
         QSizeF(inches(2.75), inches(1)), 3, 10, inches(0.1)},
        // A4, 24 up of 70 × 37 mm (the 3474 size): three columns edge to edge, eight rows
        // with half a millimetre above and below. Printers leave a few millimetres of
        // the paper's edge blank, hence the wide padding.
        {QStringLiteral("a4-24"), QStringLiteral("A4, 24 labels of 70 × 37 mm"), QPageSize::A4,
         QSizeF(mm(210), mm(297)), QPointF(0, mm(0.5)), QSizeF(mm(70), mm(37)), QSizeF(mm(70), mm(37)), 3, 8, mm(5)},
        // A4, 21 up of 63.5 × 38.1 mm (the L7160 size): 7.2 mm side and 15.15 mm top margins,
        // 2.54 mm between columns, rows touching.
        {QStringLiteral("a4-21"), QStringLiteral("A4, 21 labels of 63.5 × 38.1 mm"), QPageSize::A4,
         QSizeF(mm(210), mm(297)), QPointF(mm(7.2), mm(15.15)), QSizeF(mm(63.5), mm(38.1)),
         QSizeF(mm(66.04), mm(38.1)), 3, 7, mm(3)},
        // A4, 24 up in four columns and six rows, edge to edge: 52.5 × 49.5 mm each.
        {QStringLiteral("a4-4x6"), QStringLiteral("A4, 24 labels of 52.5 × 49.5 mm (4 × 6)"), QPageSize::A4,
         QSizeF(mm(210), mm(297)), QPointF(0, 0), QSizeF(mm(52.5), mm(49.5)), QSizeF(mm(52.5), mm(49.5)), 4, 6, mm(5)},
    };
}

} // namespace tallimor

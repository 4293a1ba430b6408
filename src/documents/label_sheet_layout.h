#pragma once
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>

namespace tallimor {

// One kind of label sheet as its maker gives it, in points from the page's top-left corner.
// Labels are filled row by row, left to right.
struct LabelSheetLayout {
    QString id;   // kept by the program, e.g. "letter-30"
    QString name; // what the owner chooses by
    QPageSize::PageSizeId page = QPageSize::Letter;
    QSizeF pageSize;    // the paper
    QPointF firstLabel; // top-left corner of the top-left label
    QSizeF labelSize;
    QSizeF pitch; // from one label's corner to the next one's, across and down
    int columns = 1;
    int rows = 1;
    qreal padding = 0; // white kept inside each label's edge: cutting is never exact

    int perPage() const { return columns * rows; }
    int pageCount(int labels) const { return labels <= 0 ? 0 : (labels + perPage() - 1) / perPage(); }
    // The label at `slot` of a page (0 to perPage() - 1).
    QRectF labelRect(int slot) const;
    // The sheet's own margins, from the paper's edges to its outer labels.
    QMarginsF margins() const;
    // Every label lies inside the part of the paper a printer with `edge` can reach.
    bool fitsWithin(const QMarginsF& edge) const;
};

// The sheets the program prints on, the first the one proposed.
QList<LabelSheetLayout> labelSheetLayouts();

} // namespace tallimor

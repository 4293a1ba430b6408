#pragma once
#include "documents/label_sheet_layout.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace tallimor {

// What one label shows: the code's text, and the item's name and SKU beside it.
struct ItemLabel {
    QString code;
    QString name;
    QString sku;
};

// Said when there is nothing to put on a sheet.
QString noLabelsText();
// Said when the code of the item named `name` is too long for any QR code.
QString tooLongCodeText(const QString& name);
QString labelSheetFileName();

// Told how many labels are on paper so far, after each page.
using LabelProgress = std::function<void(int labelsDone)>;

// The labels as a PDF of `layout`'s sheets, one after the other from the first slot. Each
// label holds its QR code, as large as the label's height allows, and beside it the name
// (bold, wrapped, cut with an ellipsis when it would leave the label) and the SKU. Throws
// std::invalid_argument for no labels or a code too long for a QR code (noLabelsText(),
// tooLongCodeText()), and std::runtime_error when the PDF cannot be written.
QByteArray labelSheetDocument(const LabelSheetLayout& layout, const QList<ItemLabel>& labels,
                              const LabelProgress& progress = {});
// The same sheets painted on `device` (a printer) at 100 %, from the paper's corner.
void paintLabelSheet(QPagedPaintDevice& device, const LabelSheetLayout& layout, const QList<ItemLabel>& labels,
                     const LabelProgress& progress = {});
// One sheet of `layout` with the labels' outlines only, to hold against a real sheet.
void paintLabelOutlines(QPagedPaintDevice& device, const LabelSheetLayout& layout);

// What to tell the owner when a printer that cannot print within `edge` (points, as the
// printer reports its unprintable edge) would cut `layout`'s outer labels: the sheets that
// fit instead. Nothing when the sheet fits.
std::optional<QString> labelSheetCutByEdge(const LabelSheetLayout& layout, const QMarginsF& edge);

} // namespace tallimor

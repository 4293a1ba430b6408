#pragma once
#include "documents/label_sheet_layout.h"
#include "widgets/print_job.h"

#include <QMarginsF>
#include <QObject>
#include <functional>

class QPrinter;
class QWidget;

namespace tallimor {

// Label sheets sent to a printer from the label dialog: the system's print dialog, then the
// printer's unprintable edge held against the sheet's margins (a sheet that would lose its
// outer labels is refused, naming the sheets that fit), then the sheets at 100 % on a pool
// thread. What happens is said through `said`; `busyChanged` brackets a job.
class LabelPrinting : public QObject {
    Q_OBJECT
public:
    // The part of the page `printer` cannot reach on `sheet`'s paper, in points.
    using EdgeReader = std::function<QMarginsF(QPrinter& printer, const LabelSheetLayout& sheet)>;

    explicit LabelPrinting(QWidget* dialog);

    // Tests answer the print dialog and stand in for a printer's edge here.
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    void setEdgeReader(EdgeReader reader) { m_readEdge = std::move(reader); }

    // Asks for a printer and prints `paint` (labels or outlines of `sheet`) on it.
    void print(const LabelSheetLayout& sheet, PagePainter paint);
    bool busy() const { return m_busy; }

Q_SIGNALS:
    void said(const QString& text);
    void busyChanged(bool busy);

private:
    void printOn(std::shared_ptr<QPrinter> printer, const LabelSheetLayout& sheet, PagePainter paint);
    void setBusy(bool busy);

    QWidget* m_dialog;
    PrinterChooser m_choosePrinter;
    EdgeReader m_readEdge;
    bool m_busy = false;
};

} // namespace tallimor

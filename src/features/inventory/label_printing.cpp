/*
 * Runs one label job at a time, from the choice of a printer to the closing message. print()
 * passes the chosen printer to printOn(), which checks the paper's edge, raises the busy flag and
 * starts the pool job; the end of that job lowers the flag and reports the result.
 */
#include "features/inventory/label_printing.h"

#include "documents/label_sheet.h"
#include "providers/when_finished.h"
#include "widgets/slow_progress.h"

#include <QDir>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

namespace tallimor {
namespace {

QMarginsF printerEdge(QPrinter& printer, const LabelSheetLayout& sheet)
{
    // The edge depends on the paper: asked for the sheet's own.
    printer.setPageSize(QPageSize(sheet.page));
    QPageLayout page = printer.pageLayout();
    page.setUnits(QPageLayout::Point);
    return page.minimumMargins();
}

} // namespace

LabelPrinting::LabelPrinting(QWidget* dialog)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_choosePrinter(chooseWithPrintDialog)
    , m_readEdge(printerEdge)
{
    setObjectName(QStringLiteral("labelPrinting"));
}

void LabelPrinting::print(const LabelSheetLayout& sheet, PagePainter paint)
{
    if (m_busy)
        return;
    // The guarded pointer covers this object going away with its dialog before the chooser
    // answers.
    m_choosePrinter(m_dialog, [self = QPointer<LabelPrinting>(this), sheet, paint](std::shared_ptr<QPrinter> printer) {
        if (!self)
            return;
        if (!printer)
            Q_EMIT self->said(noPrinterText());
        else
            self->printOn(std::move(printer), sheet, paint);
    });
}

void LabelPrinting::printOn(std::shared_ptr<QPrinter> printer, const LabelSheetLayout& sheet, PagePainter paint)
{
    // Checked again, as the busy flag is not yet up while a printer is being chosen.
    if (m_busy)
        return;
    if (const auto refusal = labelSheetCutByEdge(sheet, m_readEdge(*printer, sheet))) {
        Q_EMIT said(*refusal);
        return;
    }
    setBusy(true);
    // Read before the printer is moved into the job below; one without a name goes by its output
    // file.
    const QString name = printer->printerName().isEmpty() ? QDir::toNativeSeparators(printer->outputFileName())
                                                          : printer->printerName();
    Q_EMIT said(QStringLiteral("Printing…"));
    auto progress = std::make_shared<SlowProgress>(m_dialog, QStringLiteral("Printing…"));
    whenFinished(printOnPool(std::move(printer), std::move(paint)), this, [this, name, progress](QFuture<void> done) {
        setBusy(false);
        Q_EMIT said(failedWithError(done) ? QStringLiteral("The labels could not be printed.") : sentToPrinterText(name));
    });
}

void LabelPrinting::setBusy(bool busy)
{
    // Set before the signal, so a slot that asks busy() gets the new value.
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

} // namespace tallimor

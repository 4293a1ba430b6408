#include "widgets/print_job.h"

#include "providers/pool_task.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace tallimor {

void chooseWithPrintDialog(QWidget* parent, PrinterAnswer answer)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        answer(nullptr);
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The document brings its own pages and copies come from the printer's own options.
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    QObject::connect(dialog, &QDialog::accepted, dialog, [printer, answer = std::move(answer)] { answer(printer); });
    dialog->open();
}

QFuture<void> printOnPool(std::shared_ptr<QPrinter> printer, PagePainter paint)
{
    // QPainter may paint on a printer from any one thread at a time.
    return runOnPool([printer = std::move(printer), paint = std::move(paint)] {
        paint(*printer);
        if (printer->printerState() == QPrinter::Error || printer->printerState() == QPrinter::Aborted)
            throw std::runtime_error("The printer refused the job.");
    });
}

QString sentToPrinterText(const QString& printerName) { return QStringLiteral("Sent to %1.").arg(printerName); }

QString noPrinterText() { return QStringLiteral("No printer is set up on this computer. Use Save… instead."); }

} // namespace tallimor

#pragma once
#include <QFuture>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace tallimor {

// Paints a document's pages on a paged device; the same routine writes the PDF. Throws
// when the device fails.
using PagePainter = std::function<void(QPagedPaintDevice& device)>;

// Asks the owner for a printer and its settings. `answer` gets the printer, or null when no
// printer is set up on this computer; it is not called when the owner cancels.
using PrinterAnswer = std::function<void(std::shared_ptr<QPrinter> printer)>;
using PrinterChooser = std::function<void(QWidget* parent, PrinterAnswer answer)>;

// The system's print dialog, window-modal over `parent` and answered through its signals
// (no nested event loop).
void chooseWithPrintDialog(QWidget* parent, PrinterAnswer answer);

// Paints on `printer` on a pool thread; the future fails when the job does.
QFuture<void> printOnPool(std::shared_ptr<QPrinter> printer, PagePainter paint);

QString sentToPrinterText(const QString& printerName);
QString noPrinterText();

} // namespace tallimor

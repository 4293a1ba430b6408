#pragma once
#include "documents/pdf_service.h"
#include "widgets/print_job.h"

#include <QFuture>
#include <exception>
#include <functional>

class QWidget;

namespace tallimor {

// What PdfService handed over, or why it could not.
struct MadeDocument {
    QByteArray bytes;
    QString fileName;
    PagePainter paint; // the same pages for a printer, when the document can be printed
    std::exception_ptr failure;
};

// Tells how far the making has come, between 0 and the range given to makeDocument.
using MakeProgress = std::function<void(int)>;
using DocumentMaker = std::function<void(const PdfService::Share& share, const MakeProgress& progress)>;

// Runs `make` on a pool thread: a long document takes a good part of a second to lay out.
// The future reports `make`'s progress (its progress range is 0 to `progressRange`).
QFuture<MadeDocument> makeDocument(DocumentMaker make, int progressRange = 0);

// Shows the made document in the document sheet over the window of `from`, or reports why
// it could not be made to the handler for unhandled errors.
void showMadeDocument(QWidget* from, const MadeDocument& made);

} // namespace tallimor

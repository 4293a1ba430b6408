/*
 * Carries the making of a document off to the global thread pool and its outcome back: what the
 * maker hands over, or throws, lands in one MadeDocument, which showMadeDocument then opens or
 * reports.
 */
#include "features/parts/document_export.h"

#include "providers/pool_task.h"
#include "widgets/document_sheet.h"
#include "widgets/unhandled_error.h"

#include <QPromise>

namespace tallimor {

QFuture<MadeDocument> makeDocument(DocumentMaker make, int progressRange)
{
    const auto run = [make = std::move(make), progressRange](QPromise<MadeDocument>& promise) {
        promise.setProgressRange(0, progressRange);
        MadeDocument made;
        try {
            make(
                [&made](const QByteArray& bytes, const QString& fileName) {
                    made.bytes = bytes;
                    made.fileName = fileName;
                },
                [&promise](int done) { promise.setProgressValue(done); });
        } catch (...) {
            // Kept as a value, so the future still finishes with a result and reading it does not
            // throw when the maker failed.
            made.failure = std::current_exception();
        }
        promise.addResult(std::move(made));
    };
    return runOnPoolWithPromise<MadeDocument>(*QThreadPool::globalInstance(), run);
}

void showMadeDocument(QWidget* from, const MadeDocument& made)
{
    if (made.failure)
        reportUnhandledError(from, made.failure);
    else
        showDocument(from, made.bytes, made.fileName, made.paint);
}

} // namespace tallimor

#pragma once
#include <QDir>
#include <QString>
#include <QStringList>

namespace tallimor {
class AppDatabase;
}

namespace tallimor::screens {

// The demo shop's documents as the program makes them, written into `out` with a picture of
// each one's first page: an invoice with a discount and tax ("document-invoice"), a paid one
// ("document-receipt"), one of 200 lines made from the shop's stock
// ("document-long-invoice"), and the signed agreement of rental `rentalId`
// ("document-agreement"), and the shop's item labels on the Letter sheet of 30
// ("document-labels"), each as .pdf and .png. Reads the database and writes nothing to
// it. Answers the files written; what went wrong goes to `problems`.
QStringList writeDocumentShots(AppDatabase& database, const QString& rentalId, const QDir& out, QStringList& problems);

} // namespace tallimor::screens

#pragma once
#include <QString>
#include <QStringList>

namespace tallimor {

class Executor;

namespace schema {

// The 14 CREATE TABLE statements in creation order, then the 5 CREATE INDEX statements.
const QStringList& createStatements();
// The body of the seeded default agreement template (517 characters).
const QString& defaultTemplateBody();

// A new file: every table and index, the business profile row and the default template.
void createSchema(Executor& executor);
// An existing file of an older version.
void migrate(Executor& executor, int oldVersion, int newVersion);

// Indexes that serve the paged listings and the balances, created when missing at every
// open of a file of this version or older. They change nothing a reader of the file relies
// on, so the stored version stays as it is.
const QStringList& listingIndexStatements();
void ensureListingIndexes(Executor& executor);
// Reservations and their lines with the indexes the booking check reads through, created
// when missing at every open of a file of this version or older, after the listing indexes.
// An earlier program ignores them and keeps opening, backing up and restoring the file, so
// the stored version stays as it is.
const QStringList& bookingStatements();
void ensureBookingTables(Executor& executor);
// Columns added since version 2 without changing it, added when missing at every open:
// the tax rate an invoice was issued at.
void ensureAddedColumns(Executor& executor);

} // namespace schema
} // namespace tallimor

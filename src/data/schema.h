#pragma once
#include "data/schema_columns.h"

#include <QString>
#include <QStringList>

namespace tallimor {

class Executor;

namespace schema {

// The 14 tables in creation order, as a new file declares them.
const QList<TableSpec>& tables();
// The tables of the records, in creation order, described with the records themselves
// (data/models/record_schema.cpp): every table but auth_session.
QList<TableSpec> recordTables();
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
// The tables are described with their records (data/models/record_schema.cpp).
QList<TableSpec> bookingTables();
const QStringList& bookingStatements();
void ensureBookingTables(Executor& executor);
// A column added since version 2 without changing it, added when missing at every open.
struct AddedColumn {
    QString table;
    ColumnSpec column;
};
// Those columns: the tax rate an invoice was issued at (which a new file too gains only
// at open), then every column of tables() and bookingTables() marked as added.
const QList<AddedColumn>& addedColumns();
void ensureAddedColumns(Executor& executor);

} // namespace schema
} // namespace tallimor

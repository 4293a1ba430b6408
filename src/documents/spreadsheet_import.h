#pragma once
#include "core/csv.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Rows of a CSV file read into new items or customers: columns matched to fields by their
// header names, each row checked as the editors check a form, and every refused row kept
// with its reasons. Nothing here writes: the caller imports the records all at once.
namespace tallimor::spreadsheet {

struct ImportField {
    QString label;           // as the editor and the export's header name it
    QStringList headerNames; // other headers meaning the same, compared as normalizedHeader
    bool required = false;
};

// A field's value in a row, by the field's place in its list.
using FieldValues = QStringList;

struct RefusedRow {
    int row = 0; // as a spreadsheet numbers it; the header is row 1
    QString reason;
    bool operator==(const RefusedRow&) const = default;
};

template <typename Record>
struct RecordImport {
    QList<ImportField> fields;
    // The record a row makes, or problems added to `problems` (one sentence each).
    std::function<Record(const FieldValues& values, QStringList& problems)> read;
};

// New items (arriving available) and new customers.
const RecordImport<InventoryItem>& itemImport();
const RecordImport<Customer>& customerImport();

// Lower case, letters and digits only: "Rental Rate" and "rental_rate" are one header.
QString normalizedHeader(const QString& header);
// For each field, the header column that names it (its label or one of its other names),
// or -1. A column serves one field at most.
QList<int> matchColumns(const QStringList& header, const QList<ImportField>& fields);
// Whether the first record is a header: it names at least one of the fields.
bool isHeader(const QStringList& firstRecord, const QList<ImportField>& fields);

// The values of `record` for each field by `match` (column or -1); a missing cell of a
// short row is empty text. A text our own export guarded against formulas gets back what
// was written: a leading apostrophe before "=", "+", "-" or "@" goes.
FieldValues fieldValues(const csv::Record& record, const QList<int>& match);

template <typename Record>
struct CheckedRows {
    QList<Record> records;
    QList<RefusedRow> refused;
};

// Every row checked; records only for the rows that passed.
template <typename Record>
CheckedRows<Record> checkRows(const RecordImport<Record>& import, const QList<csv::Record>& rows,
                              const QList<int>& match)
{
    CheckedRows<Record> checked;
    checked.records.reserve(rows.size());
    QStringList problems;
    for (const csv::Record& row : rows) {
        problems.clear();
        Record record = import.read(fieldValues(row, match), problems);
        if (problems.isEmpty())
            checked.records.append(std::move(record));
        else
            checked.refused.append({row.row, problems.join(QLatin1Char(' '))});
    }
    return checked;
}

} // namespace tallimor::spreadsheet

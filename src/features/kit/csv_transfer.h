#pragma once
#include "core/csv.h"
#include "data/search_index.h"
#include "documents/spreadsheet_import.h"
#include "registry/providers.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

class AppBar;
class ProviderContainer;

// A list as a CSV file.
struct CsvExport {
    QString fileName; // proposed in the save dialog: "inventory.csv"
    // Reads the records on the database thread; the answer makes the file's bytes and runs
    // on a worker, so neither the read nor the formatting holds the UI thread.
    std::function<QFuture<std::function<QByteArray()>>(Providers&)> read;
};

// What the rows of a file came to when checked against the columns chosen.
struct CsvImportCheck {
    qsizetype rows = 0;
    QList<spreadsheet::RefusedRow> refused;
    // Writes every checked record in one transaction (none when any row was refused).
    std::function<QFuture<void>(Providers&)> write;
};

// New records of one kind from a CSV file.
struct CsvImporter {
    QString title; // the import page's title: "Import items"
    QString one;   // lower case: "item"
    QString many;  // lower case: "items"
    QList<spreadsheet::ImportField> fields;
    // Runs on a worker.
    std::function<CsvImportCheck(const QList<csv::Record>& rows, const QList<int>& match)> check;
};

// An importer for the records `import` reads, written by the repository's createAll.
template <typename Record, typename Repository>
CsvImporter makeCsvImporter(const QString& title, const QString& one, const QString& many,
                            const spreadsheet::RecordImport<Record>& import,
                            RepositoryProvider<Repository> Providers::* /* names the repository */)
{
    return {title, one, many, import.fields, [&import](const QList<csv::Record>& rows, const QList<int>& match) {
                auto checked = spreadsheet::checkRows(import, rows, match);
                CsvImportCheck result{rows.size(), std::move(checked.refused), {}};
                // On the bulk-write connection: the lists go on reading while it writes.
                result.write = [records = std::move(checked.records)](Providers& providers) {
                    return providers.appDatabase().runBulkWrite(
                        [records](AppDatabase& writer) {
                            Repository(writer).createAll(records);
                            // Here, not at the next search, which would wait on the reading
                            // connection while every imported row goes into the index.
                            search_index::catchUpAll(writer);
                        });
                };
                return result;
            }};
}

// A file read for an import: its records (the header first when it has one).
struct CsvFile {
    QString name;
    csv::Encoding encoding = csv::Encoding::Utf8;
    csv::Table table;
};

// Lets go of a file's records on a worker: freeing 100,000 of them would stall the window.
void releaseOnPool(CsvFile file);

// Writes the export to `path` (whole or not at all), with progress while it takes long and
// a snack-bar message of the outcome over `from`.
void exportCsvTo(QWidget* from, ProviderContainer& container, const CsvExport& csvExport, const QString& path);
// Reads `path` on a worker and opens the import page for it, or says in a snack-bar
// message why the file cannot be imported. Of the files chosen over `from`, only the last
// one chosen opens a page or says anything, whichever is read first.
void importCsvFrom(QWidget* from, ProviderContainer& container, const CsvImporter& importer, const QString& path);

// The name proposed for a list narrowed by a chip or a search: "invoices" and {"Overdue"}
// give "invoices-overdue.csv"; nothing narrowing gives "invoices.csv".
QString csvFileName(const QString& list, const QStringList& narrowedBy);

// "Export CSV…" (and "Import CSV…" with an importer) in the overflow menu of `bar`: each
// asks for a file with a file dialog in the documents folder. The export writes what the
// list shows at that moment, as `shown` gives it; while that is less than `whole`, the menu
// also offers "Export all as CSV…".
void addCsvMenu(AppBar* bar, ProviderContainer& container, std::function<CsvExport()> shown, const CsvExport& whole,
                const std::optional<CsvImporter>& importer = std::nullopt);

} // namespace tallimor

/*
 * Carries lists out to CSV files and CSV files in to the import page, with the reading, parsing,
 * formatting and writing done on other threads. An export asks for its records, gets back a
 * function that makes the bytes, and has a worker run it and write the file. An import has a
 * worker read and check the file, then hands the records to a new page unless a later choice over
 * the same widget has overtaken it. Failures are told over the widget the work began from.
 */
#include "features/kit/csv_transfer.h"

#include "core/disk_space.h"
#include "core/file_store.h"
#include "data/error_sentence.h"
#include "features/kit/csv_import_page.h"
#include "navigation/router.h"
#include "providers/pool_task.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"
#include "widgets/app_bar.h"
#include "widgets/file_dialog.h"
#include "widgets/slow_progress.h"
#include "widgets/snack_bar.h"
#include "widgets/unhandled_error.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <memory>

namespace tallimor {
namespace {


QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// What reading a file for an import came to: the file, or why it cannot be imported.
struct ReadOutcome {
    // With a problem set this can still hold a whole table, so even a refused file is let go on a
    // worker.
    CsvFile file;
    QString problem;
};

// Runs on a worker and touches no widget. The checks go from cheap to costly: the size the system
// reports, the bytes read, then what the parser noted; the first that fails gives the one sentence
// the user sees.
ReadOutcome readCsvFile(const QString& path)
{
    ReadOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.problem = QStringLiteral("%1 could not be read.").arg(shown(path));
        return outcome;
    }
    outcome.file.name = QFileInfo(path).fileName();
    const QString tooLarge = QStringLiteral("Nothing can be imported from %1: it is larger than %2 MB, more than a "
                                            "spreadsheet of a shop's can be.")
                                 .arg(outcome.file.name)
                                 .arg(csv::kMaxFileBytes / (1024 * 1024));
    if (file.size() > csv::kMaxFileBytes) {
        outcome.problem = tooLarge;
        return outcome;
    }
    // One byte over the bound tells a file that grew since its size was read.
    const QByteArray bytes = file.read(csv::kMaxFileBytes + 1);
    if (bytes.size() > csv::kMaxFileBytes) {
        outcome.problem = tooLarge;
        return outcome;
    }
    const csv::Decoded decoded = csv::decode(bytes);
    outcome.file.encoding = decoded.encoding;
    outcome.file.table = csv::parse(decoded.text);
    // The parser's notes are looked at before emptiness, so that a table with a note and no
    // records gets the exact reason, not "is empty".
    if (outcome.file.table.tooManyColumnsRow) {
        outcome.problem = QStringLiteral("Nothing can be imported from %1: row %2 has more than %3 columns, more than "
                                         "a spreadsheet of items or customers has.")
                              .arg(outcome.file.name)
                              .arg(*outcome.file.table.tooManyColumnsRow)
                              .arg(csv::kMaxColumns);
    } else if (outcome.file.table.tooManyRecordsRow) {
        outcome.problem = QStringLiteral("Nothing can be imported from %1: it has more than %2 rows, more than a "
                                         "spreadsheet of items or customers has.")
                              .arg(outcome.file.name, QLocale(QLocale::English, QLocale::UnitedStates).toString(csv::kMaxRecords));
    } else if (outcome.file.table.unclosedQuoteLine) {
        outcome.problem = QStringLiteral("Nothing can be imported from %1: the quoted text that begins on line %2 "
                                         "is never closed.")
                              .arg(outcome.file.name)
                              .arg(*outcome.file.table.unclosedQuoteLine);
    } else if (outcome.file.table.records.isEmpty()) {
        // A file with a header alone has one record and gets past this.
        outcome.problem = QStringLiteral("%1 is empty.").arg(outcome.file.name);
    }
    return outcome;
}

// The newest file chosen for an import over one list.
class LatestChoice : public QObject {
public:
    // The counter is a child of the widget: made at the first choice, found again at later ones,
    // and destroyed with the widget. A choice over another widget has a counter of its own.
    static LatestChoice* of(QWidget* from)
    {
        // The class has no Q_OBJECT macro, so findChild cannot look for its type; the name stands
        // in for it and must stay unique among the direct children, or the cast below would be
        // wrong.
        static const QString name = QStringLiteral("csvLatestChoice");
        // Only this class makes an object of that name.
        if (auto* found = from->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return static_cast<LatestChoice*>(found);
        auto* made = new LatestChoice(from);
        made->setObjectName(name);
        return made;
    }
    quint64 choose() { return ++m_latest; }
    bool isLatest(quint64 choice) const { return choice == m_latest; }

private:
    using QObject::QObject;
    quint64 m_latest = 0;
};

FileDialogSpec csvDialog(FileDialogSpec::Purpose purpose, const QString& title)
{
    return {purpose, title, QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("csvFileDialog"),
            QStringLiteral("csv")};
}

} // namespace

// Callers must move their file in: a copy left behind would be freed on the caller's thread after
// all.
void releaseOnPool(CsvFile file)
{
    // Copying the task copies only the shared pointer, never the records. The reset stands in the
    // task's body so that they go while a worker runs it.
    QThreadPool::globalInstance()->start([held = std::make_shared<CsvFile>(std::move(file))]() mutable { held.reset(); });
}

void exportCsvTo(QWidget* from, ProviderContainer& container, const CsvExport& csvExport, const QString& path)
{
    // No path closes the progress by hand: it goes with the last callback that holds it, after a
    // failure too.
    auto progress = std::make_shared<SlowProgress>(from, QStringLiteral("Exporting %1…").arg(csvExport.fileName));
    QFuture<std::function<QByteArray()>> read;
    // An exception here comes before there is a future and goes to the general error report; one
    // thrown by the read itself comes out of result() below and becomes a sentence.
    try {
        read = csvExport.read(container.providers());
    } catch (...) {
        reportUnhandledError(from, std::current_exception());
        return;
    }
    whenFinished(read, from, [from, path, progress](QFuture<std::function<QByteArray()>> done) {
        std::function<QByteArray()> make;
        try {
            make = done.result();
        } catch (...) {
            showSnack(from, errorSentence(std::current_exception()));
            return;
        }
        // The sentence is made where the write failed: whether the disk is full is asked at once.
        QFuture<QString> written = runOnPool([make = std::move(make), path] {
            const QByteArray bytes = make();
            return writeWholeFile(path, bytes) ? QStringLiteral("Saved to %1.").arg(shown(path))
                                               : unsavedFileSentence(path, bytes.size(), QStringLiteral("file"));
        });
        // `progress` is captured only to last until the file is written.
        whenFinished(written, from, [from, progress](QFuture<QString> finished) { showSnack(from, finished.result()); });
    });
}

void importCsvFrom(QWidget* from, ProviderContainer& container, const CsvImporter& importer, const QString& path)
{
    // Only the file chosen last opens its page: a large file read first, and overtaken by a
    // second choice, would otherwise open over that one's page when it finishes.
    auto* latest = LatestChoice::of(from);
    // Say file A gets 1 and then B gets 2: when A is read at last, its number no longer matches,
    // and it is dropped.
    const quint64 choice = latest->choose();
    auto progress = std::make_shared<SlowProgress>(from, QStringLiteral("Reading %1…").arg(QFileInfo(path).fileName()));
    QFuture<ReadOutcome> read = runOnPool([path] { return readCsvFile(path); });
    // The importer is copied, but the container is only referred to and must outlive the read.
    whenFinished(read, from, [from, &container, importer, progress, chosen = QPointer<LatestChoice>(latest), choice](QFuture<ReadOutcome> done) {
        // Taken out of the future, so that only the page or a worker holds the records.
        ReadOutcome outcome = done.takeResult();
        if (!chosen || !chosen->isLatest(choice)) {
            releaseOnPool(std::move(outcome.file));
            return;
        }
        if (!outcome.problem.isEmpty()) {
            showSnack(from, outcome.problem);
            releaseOnPool(std::move(outcome.file));
            return;
        }
        if (Router* router = Router::of(from))
            router->pushPage(new CsvImportPage(container, importer, std::move(outcome.file)));
        else
            releaseOnPool(std::move(outcome.file));
    });
}

QString csvFileName(const QString& list, const QStringList& narrowedBy)
{
    QStringList parts{list};
    for (const QString& each : narrowedBy) {
        // Letters and digits only, words joined by "-": a name every file system takes.
        QString word;
        // A run of other characters gives one "-", and none at the start: " A/B & Co." becomes
        // "a-b-co-", and the loop after this one takes the last "-" off.
        for (const QChar c : each.toLower()) {
            if (c.isLetterOrNumber())
                word += c;
            else if (!word.isEmpty() && !word.endsWith(QLatin1Char('-')))
                word += QLatin1Char('-');
        }
        while (word.endsWith(QLatin1Char('-')))
            word.chop(1);
        // Text without a letter or digit, such as "--", adds no part. A long search is cut to 40
        // characters.
        if (!word.isEmpty())
            parts << word.left(40);
    }
    return parts.join(QLatin1Char('-')) + QStringLiteral(".csv");
}

void addCsvMenu(AppBar* bar, ProviderContainer& container, std::function<CsvExport()> shown, const CsvExport& whole,
                const std::optional<CsvImporter>& importer)
{
    const auto exportAs = [bar, &container](const CsvExport& csvExport) {
        openFileDialog(bar, csvDialog(FileDialogSpec::Purpose::Save, QStringLiteral("Export CSV")),
                       QDir(documentsFolderPath()).filePath(csvExport.fileName),
                       [bar, &container, csvExport](const QString& path) { exportCsvTo(bar, container, csvExport, path); });
    };
    QAction* exportAction = bar->addMenuAction(QStringLiteral("Export CSV…"), QStringLiteral("exportCsv"));
    QObject::connect(exportAction, &QAction::triggered, bar, [exportAs, shown] { exportAs(shown()); });
    QAction* exportAll = bar->addMenuAction(QStringLiteral("Export all as CSV…"), QStringLiteral("exportAllCsv"));
    QObject::connect(exportAll, &QAction::triggered, bar, [exportAs, whole] { exportAs(whole); });
    // Offered only while a chip or a search narrows the list.
    const auto offerAll = [exportAll, shown, name = whole.fileName] { exportAll->setVisible(shown().fileName != name); };
    // Narrowing is told by the file names alone: "invoices-overdue.csv" against "invoices.csv"
    // shows the action, equal names hide it. So `shown` and `whole` must name an unnarrowed list
    // alike. The names are compared again whenever the menu is about to open.
    QObject::connect(bar->overflowMenu(), &QMenu::aboutToShow, exportAll, offerAll);
    offerAll();
    if (!importer)
        return;
    QAction* importAction = bar->addMenuAction(QStringLiteral("Import CSV…"), QStringLiteral("importCsv"));
    QObject::connect(importAction, &QAction::triggered, bar, [bar, &container, importer = *importer] {
        openFileDialog(bar, csvDialog(FileDialogSpec::Purpose::Open, importer.title), documentsFolderPath(),
                       [bar, &container, importer](const QString& path) { importCsvFrom(bar, container, importer, path); });
    });
}

} // namespace tallimor

/*
 * Tests the way from a CSV file to stored rows and back. An import starts with importCsvFrom,
 * which reads the file in the background and then either opens a CsvImportPage or explains in the
 * snack bar why it cannot. On the page the columns are matched and previewed, and startImport
 * stores all rows or none, ending with the importEnded signal and a report. The tests wait for
 * that page, signal or message before they look at the database and the refresh tick. Export runs
 * the other way, from the repository to a file on disk.
 */
#include "screen_fixture.h"

#include "core/csv.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/search_index.h"
#include "features/kit/csv_import_page.h"
#include "features/kit/csv_transfer.h"
#include "features/customers/customer_list_screen.h"
#include "features/inventory/inventory_list_screen.h"
#include "support/repository_fixtures.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QTableWidget>
#include <QToolButton>

namespace tallimor::test {
namespace {

// Writes the CSV files into the fixture's own folder and opens the import page for them, using the
// inventory list as the place where the import begins.
class CsvTransferTest : public ScreenTest {
protected:
    // An existing file of that name is overwritten, which lets a test use one name for several
    // cases. The file is closed on return, so all its bytes are there for the reader.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opens the import page of the inventory list for `bytes`, as "Import CSV…" would.
    CsvImportPage* importItems(const QByteArray& bytes)
    {
        auto* list = open<InventoryListScreen>(QStringLiteral("/inventory"));
        EXPECT_NE(list, nullptr);
        importCsvFrom(list, *container, itemImporter(), writeFile(QStringLiteral("items.csv"), bytes));
        // The page opens after the read, not within the call. These checks are EXPECTs because
        // ASSERT cannot be used in a function that returns a value, so callers test the result for
        // null.
        EXPECT_TRUE(spinUntil([this] { return shownScreen<CsvImportPage>() != nullptr; }));
        return shownScreen<CsvImportPage>();
    }

    // Ties the texts, the item columns and the inventory repository together, as one importer
    // shared by the tests here.
    static CsvImporter itemImporter()
    {
        return makeCsvImporter(QStringLiteral("Import items"), QStringLiteral("item"), QStringLiteral("items"),
                               spreadsheet::itemImport(), &Providers::inventoryRepoProvider);
    }

    qint64 items()
    {
        return onDatabase([](AppDatabase& db) { return countRows(db, QStringLiteral("inventory_items")); });
    }
};

TEST_F(CsvTransferTest, TheListsOfferExportAndImportInTheirMenu)
{
    for (const QString& location : {QStringLiteral("/inventory"), QStringLiteral("/customers"), QStringLiteral("/invoices")}) {
        SCOPED_TRACE(location.toStdString());
        ASSERT_TRUE(router->go(location));
        settle();
        QWidget* page = router->currentPage();
        ASSERT_NE(page, nullptr);
        auto* more = page->findChild<QToolButton*>(QStringLiteral("appBarMore"));
        ASSERT_NE(more, nullptr);
        EXPECT_NE(more->menu()->findChild<QAction*>(QStringLiteral("exportCsv")), nullptr);
        // Looked up by name and compared with the location: the invoice list can be exported but
        // offers no import, while the other two offer both.
        const bool offersImport = more->menu()->findChild<QAction*>(QStringLiteral("importCsv")) != nullptr;
        EXPECT_EQ(offersImport, location != QStringLiteral("/invoices"));
    }
}

// However narrow the window, each reason is read whole: its row grows to the wrapped text,
// and hovering shows it too.
TEST_F(CsvTransferTest, EveryRefusalReasonCanBeReadWhole)
{
    window->resize(340, 800);
    // Two cells of the one row are no amounts, which makes for a reason too long for one line in
    // this narrow window.
    CsvImportPage* page = importItems("Name,Rental rate,Sale price\nChair,ten,twelve and a half\n");
    ASSERT_NE(page, nullptr);
    // The spy is in place before the import starts, so the signal is counted however early it
    // comes.
    QSignalSpy ended(page, &CsvImportPage::importEnded);
    page->startImport();
    ASSERT_TRUE(spinUntil([&] { return ended.count() == 1; }));
    QTableWidget* refused = page->refusedRows();
    ASSERT_EQ(refused->rowCount(), 1);
    // The row's height is measured after the layout has come to rest.
    settle();
    QTableWidgetItem* reason = refused->item(0, 1);
    EXPECT_EQ(reason->toolTip(), reason->text());
    const QRect cell = refused->visualItemRect(reason);
    // Measures the text wrapped to the cell's width less 8 pixels. The height of 10000 is just
    // ample room, and the rectangle returned is as tall as the wrapped lines.
    const QRect needed = refused->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 8, 10000),
                                                             Qt::TextWordWrap, reason->text());
    // Were the reason to fit on one line, the comparison below would hold without the row growing
    // at all.
    ASSERT_GT(needed.height(), refused->fontMetrics().height()) << "the reason wraps at this width";
    EXPECT_GE(cell.height(), needed.height()) << reason->text().toStdString();
}

TEST_F(CsvTransferTest, ThePreviewFollowsTheHeaderAndTheOwnersChoice)
{
    // The file starts with a UTF-8 byte order mark and ends its lines with CRLF. Neither may end
    // up in a column name or a cell.
    CsvImportPage* page = importItems("\xEF\xBB\xBFSKU,Item name,Where\r\nT-1,Tent,Shelf A\r\nC-2,Chair,Shelf B\r\n");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasHeader());
    // The list is indexed by field and holds the file's column. The name comes from column 1,
    // "Item name", and the SKU from column 0.
    EXPECT_EQ(page->match().mid(0, 2), (QList<int>{1, 0}));
    EXPECT_EQ(page->preview()->rowCount(), 2);
    EXPECT_EQ(page->preview()->item(0, 0)->text(), QStringLiteral("Tent"));
    // The position of the location field. "Where" is not matched to it by itself, so its cells are
    // blank until setColumn gives it file column 2; the second row then shows "Shelf B".
    const int location = 9;
    EXPECT_EQ(page->preview()->item(1, location)->text(), QString());
    page->setColumn(location, 2);
    EXPECT_EQ(page->preview()->item(1, location)->text(), QStringLiteral("Shelf B"));
}

TEST_F(CsvTransferTest, ABadRowInTheMiddleImportsNothingAndIsNamed)
{
    // The header is row 1, so Tent is 2, Chair 3, Lamp 4 and the row without a name 5. Rows 3 and
    // 5 are refused, 2 of the 4 data rows.
    CsvImportPage* page = importItems("Name,Rental rate\nTent,10\nChair,ten\nLamp,2\n,3\n");
    ASSERT_NE(page, nullptr);
    const int tick = providers().refreshTickProvider.value();
    QSignalSpy ended(page, &CsvImportPage::importEnded);
    page->startImport();
    ASSERT_TRUE(spinUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(page->report(), QStringLiteral("Nothing was imported: 2 rows of 4 were refused. Correct them in the "
                                             "file and import it again."));
    ASSERT_EQ(page->refusedRows()->rowCount(), 2);
    EXPECT_EQ(page->refusedRows()->item(0, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(page->refusedRows()->item(0, 1)->text(), QStringLiteral("Rental rate “ten” is not an amount."));
    EXPECT_EQ(page->refusedRows()->item(1, 0)->text(), QStringLiteral("5"));
    // Tent and Lamp were good rows, yet they are not stored either: one refusal holds back the
    // whole file.
    EXPECT_EQ(items(), 0);
    // With nothing stored there is nothing to read again, so the tick stays where it was.
    EXPECT_EQ(providers().refreshTickProvider.value(), tick);

    // The report is brought into sight below the columns and the preview.
    auto* outcome = page->findChild<QWidget*>(QStringLiteral("csvImportOutcome"));
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(outcome && scroll);
    // The card's corner is mapped into the viewport, so its position counts after scrolling. Only
    // the top left corner has to be in sight, as the card may be taller than the space left.
    const auto reportInSight = [&] {
        const QRect card(outcome->mapTo(scroll->viewport(), QPoint(0, 0)), outcome->size());
        return outcome->isVisible() && scroll->viewport()->rect().contains(card.topLeft());
    };
    EXPECT_TRUE(spinUntil(reportInSight));
}

TEST_F(CsvTransferTest, AGoodFileIsImportedWholeAndTheListsRefresh)
{
    // The second record has a comma and a line break inside its quotes. It spans two lines of the
    // file but is one item, so 2 items are expected.
    CsvImportPage* page = importItems("Name,Quantity\r\nTent,2\r\n\"Chair,\nfolding\",4\r\n");
    ASSERT_NE(page, nullptr);
    const int tick = providers().refreshTickProvider.value();
    QSignalSpy ended(page, &CsvImportPage::importEnded);
    page->startImport();
    ASSERT_TRUE(spinUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(page->report(), QStringLiteral("Imported 2 items."));
    EXPECT_EQ(items(), 2);
    EXPECT_GT(providers().refreshTickProvider.value(), tick);
    // The rows went into the search index with the import, not at the first search after it.
    const qint64 waiting = onDatabase([](AppDatabase& db) {
        // Counts the changes still to be indexed. The table's name is put into the text because
        // SQL parameters can stand for values, not for tables.
        return db.rawQuery(QStringLiteral("SELECT count(*) AS n FROM %1").arg(search_index::items().changes))
            .first().value(QStringLiteral("n")).toLongLong();
    });
    EXPECT_EQ(waiting, 0);
}

TEST_F(CsvTransferTest, FilesThatCannotBeImportedAreSaidSo)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // Each limit is passed by as little as the case allows: one byte more than kMaxFileBytes, and
    // kMaxRecords rows after a header, which makes one record too many. The 100,000 commas make a
    // row of 100,001 cells against a limit of 100.
    const QList<Case> cases = {
        {"empty", "", QStringLiteral("items.csv is empty.")},
        {"only blank lines", "\r\n\n", QStringLiteral("items.csv is empty.")},
        {"quote never closed", "Name\n\"Tent\nChair\n",
         QStringLiteral("Nothing can be imported from items.csv: the quoted text that begins on line 2 is never closed.")},
        {"larger than a sheet", QByteArray(csv::kMaxFileBytes + 1, 'a'),
         QStringLiteral("Nothing can be imported from items.csv: it is larger than 64 MB, more than a spreadsheet of a "
                        "shop's can be.")},
        {"too many columns", "Name\nTent" + QByteArray(100'000, ','),
         QStringLiteral("Nothing can be imported from items.csv: row 2 has more than 100 columns, more than a "
                        "spreadsheet of items or customers has.")},
        {"too many rows", "Name\n" + QByteArray("a\n").repeated(csv::kMaxRecords),
         QStringLiteral("Nothing can be imported from items.csv: it has more than 1,000,000 rows, more than a "
                        "spreadsheet of items or customers has.")},
    };
    auto* list = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        importCsvFrom(list, *container, itemImporter(), writeFile(QStringLiteral("items.csv"), c.bytes));
        ASSERT_TRUE(spinUntil([&] { return snackText() == c.message; })) << snackText().toStdString();
        // A file that cannot be read as a table opens no page, so the message is the whole
        // outcome.
        EXPECT_EQ(shownScreen<CsvImportPage>(), nullptr);
    }
}

// Two files chosen one after the other, before either is read: whichever is read first, only
// the second one opens its page or says why it cannot be imported.
TEST_F(CsvTransferTest, OnlyTheFileChosenLastIsShown)
{
    struct Case {
        const char* what;
        QByteArray first;
        QByteArray second;
        QString preview; // the first cell of the page shown, or nothing
        QString message; // the snack-bar message, or nothing
    };
    const QList<Case> cases = {
        {"two good files", "Name\nTent\n", "Name\nChair\n", QStringLiteral("Chair"), QString()},
        {"a bad one, then a good one", "", "Name\nChair\n", QStringLiteral("Chair"), QString()},
        {"a good one, then a bad one", "Name\nTent\n", "Name\n\"Chair\n", QString(),
         QStringLiteral("Nothing can be imported from second.csv: the quoted text that begins on line 2 is never closed.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = open<InventoryListScreen>(QStringLiteral("/inventory"));
        ASSERT_NE(list, nullptr);
        {
            // No read starts before both files are chosen: every worker is held until then.
            QThreadPool& pool = *QThreadPool::globalInstance();
            // "held" counts the workers that have started and "release" lets them go. With 4
            // threads, 4 tasks each add one to "held", acquire(4) returns when all 4 are occupied,
            // and release(4) frees them together.
            QSemaphore held;
            QSemaphore release;
            for (int i = 0; i < pool.maxThreadCount(); ++i) {
                pool.start([&] {
                    held.release();
                    release.acquire();
                });
            }
            // Without this wait a worker might still be free and begin the first read before the
            // second file is chosen.
            held.acquire(pool.maxThreadCount());
            importCsvFrom(list, *container, itemImporter(), writeFile(QStringLiteral("first.csv"), c.first));
            importCsvFrom(list, *container, itemImporter(), writeFile(QStringLiteral("second.csv"), c.second));
            release.release(pool.maxThreadCount());
        }
        // Waits for the reads themselves; settle() then gives the window its turn to act on what
        // they found.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        settle();
        // Searches the whole window and not just the shown page, so a page opened for the first
        // file would be found even under another.
        const QList<CsvImportPage*> pages = window->findChildren<CsvImportPage*>();
        if (c.preview.isEmpty()) {
            EXPECT_TRUE(pages.isEmpty());
        } else {
            ASSERT_EQ(pages.size(), 1);
            EXPECT_EQ(shownScreen<CsvImportPage>(), pages.first());
            EXPECT_EQ(pages.first()->preview()->item(0, 0)->text(), c.preview);
        }
        // For the good files the expected message is empty, so a complaint about the first file
        // fails here too.
        EXPECT_EQ(snackText(), c.message);
        // Leaves the import page and clears the snack bar, so the next case cannot pass or fail on
        // what this one left behind.
        ASSERT_TRUE(router->go(QStringLiteral("/dashboard")));
        settle();
        hideCurrentSnack(window.get());
    }
}

// A large file is read and parsed off the UI thread: the event loop goes on turning meanwhile.
TEST_F(CsvTransferTest, ALargeFileIsReadWhileTheWindowGoesOn)
{
    auto* list = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_NE(list, nullptr);
    QByteArray bytes("Name,SKU,Category,Rental rate,Sale price\n");
    // Both %1 are replaced by the same number, so the row for 4 reads "Tent 4,SKU-4,…", which the
    // last check looks for.
    for (int i = 0; i < 100000; ++i)
        bytes += QStringLiteral("Tent %1,SKU-%1,Camping,12.50,99.00\n").arg(i).toUtf8();
    const QString path = writeFile(QStringLiteral("large.csv"), bytes);

    // Each turn of the event loop, and the longest wait between two (for the record: a time
    // is no test on a shared machine).
    int turns = 0;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    // An interval of 0 fires once per turn of the event loop, so the count of timeouts stands for
    // the turns.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++turns;
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    ticker.start();
    importCsvFrom(list, *container, itemImporter(), path);
    EXPECT_EQ(shownScreen<CsvImportPage>(), nullptr) << "the file is not read in the call";
    ASSERT_TRUE(spinUntil([&] { return shownScreen<CsvImportPage>() != nullptr; }, 60000));
    // Copied before settle(), which turns the loop some more and would add to the count.
    const int turnsWhileRead = turns;
    settle();
    // The clock gives nanoseconds; dividing by 1e6 makes milliseconds.
    RecordProperty("longest_ui_gap_ms", QString::number(longest / 1e6, 'f', 1).toStdString());
    // A low bar on purpose: a read on the UI thread would block the loop, while a slow machine
    // still gets 10 turns in.
    EXPECT_GE(turnsWhileRead, 10) << "the event loop turned while the file was read";
    EXPECT_EQ(shownScreen<CsvImportPage>()->preview()->item(4, 0)->text(), QStringLiteral("Tent 4"));
}

TEST_F(CsvTransferTest, ExportWritesTheWholeListToTheChosenFile)
{
    onDatabase([](AppDatabase& db) {
        seedCustomer(db, QStringLiteral("Ada"));
        // A name starting with "@" could be taken for a formula by a spreadsheet. guardFormula
        // puts an apostrophe before it, as the expected bytes show.
        seedCustomer(db, QStringLiteral("@Bob"));
    });
    auto* list = open<CustomerListScreen>(QStringLiteral("/customers"));
    ASSERT_NE(list, nullptr);
    // The work is in two steps. The outer function reads all customers through the repository; the
    // function it returns owns that list and turns it into bytes with no further need of the
    // database.
    CsvExport customers{QStringLiteral("customers.csv"), [](Providers& p) {
                            return p.onDatabase(p.customerRepoProvider, [](CustomerRepository& repo) {
                                return std::function<QByteArray()>([all = repo.all()] {
                                    QByteArray names;
                                    for (const Customer& c : all)
                                        names += csv::recordLine({csv::guardFormula(c.name)}).toUtf8();
                                    return names;
                                });
                            });
                        }};
    const QString path = folder.filePath(QStringLiteral("out.csv"));
    exportCsvTo(list, *container, customers, path);
    ASSERT_TRUE(spinUntil([&] { return snackText().startsWith(QStringLiteral("Saved to ")); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // No header is expected because the export above writes none. "@Bob" comes first although Ada
    // was seeded first: the order is the repository's, not that of insertion.
    EXPECT_EQ(file.readAll(), QByteArray("'@Bob\r\nAda\r\n"));
}

} // namespace
} // namespace tallimor::test

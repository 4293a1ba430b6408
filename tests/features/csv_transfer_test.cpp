#include "screen_fixture.h"

#include "core/csv.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/search_index.h"
#include "features/common/csv_import_page.h"
#include "features/common/csv_transfer.h"
#include "features/customers/customer_list_screen.h"
#include "features/inventory/inventory_list_screen.h"
#include "support/repository_fixtures.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

namespace tallimor::test {
namespace {

class CsvTransferTest : public ScreenTest {
protected:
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
        EXPECT_TRUE(spinUntil([this] { return shownScreen<CsvImportPage>() != nullptr; }));
        return shownScreen<CsvImportPage>();
    }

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
        const bool offersImport = more->menu()->findChild<QAction*>(QStringLiteral("importCsv")) != nullptr;
        EXPECT_EQ(offersImport, location != QStringLiteral("/invoices"));
    }
}

// However narrow the window, each reason is read whole: its row grows to the wrapped text,
// and hovering shows it too.
TEST_F(CsvTransferTest, EveryRefusalReasonCanBeReadWhole)
{
    window->resize(340, 800);
    CsvImportPage* page = importItems("Name,Rental rate,Sale price\nChair,ten,twelve and a half\n");
    ASSERT_NE(page, nullptr);
    QSignalSpy ended(page, &CsvImportPage::importEnded);
    page->startImport();
    ASSERT_TRUE(spinUntil([&] { return ended.count() == 1; }));
    QTableWidget* refused = page->refusedRows();
    ASSERT_EQ(refused->rowCount(), 1);
    settle();
    QTableWidgetItem* reason = refused->item(0, 1);
    EXPECT_EQ(reason->toolTip(), reason->text());
    const QRect cell = refused->visualItemRect(reason);
    const QRect needed = refused->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 8, 10000),
                                                             Qt::TextWordWrap, reason->text());
    ASSERT_GT(needed.height(), refused->fontMetrics().height()) << "the reason wraps at this width";
    EXPECT_GE(cell.height(), needed.height()) << reason->text().toStdString();
}

TEST_F(CsvTransferTest, ThePreviewFollowsTheHeaderAndTheOwnersChoice)
{
    CsvImportPage* page = importItems("\xEF\xBB\xBFSKU,Item name,Where\r\nT-1,Tent,Shelf A\r\nC-2,Chair,Shelf B\r\n");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasHeader());
    EXPECT_EQ(page->match().mid(0, 2), (QList<int>{1, 0}));
    EXPECT_EQ(page->preview()->rowCount(), 2);
    EXPECT_EQ(page->preview()->item(0, 0)->text(), QStringLiteral("Tent"));
    const int location = 9;
    EXPECT_EQ(page->preview()->item(1, location)->text(), QString());
    page->setColumn(location, 2);
    EXPECT_EQ(page->preview()->item(1, location)->text(), QStringLiteral("Shelf B"));
}

TEST_F(CsvTransferTest, ABadRowInTheMiddleImportsNothingAndIsNamed)
{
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
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(providers().refreshTickProvider.value(), tick);

    // The report is brought into sight below the columns and the preview.
    auto* outcome = page->findChild<QWidget*>(QStringLiteral("csvImportOutcome"));
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(outcome && scroll);
    const auto reportInSight = [&] {
        const QRect card(outcome->mapTo(scroll->viewport(), QPoint(0, 0)), outcome->size());
        return outcome->isVisible() && scroll->viewport()->rect().contains(card.topLeft());
    };
    EXPECT_TRUE(spinUntil(reportInSight));
}

TEST_F(CsvTransferTest, AGoodFileIsImportedWholeAndTheListsRefresh)
{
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
        EXPECT_EQ(shownScreen<CsvImportPage>(), nullptr);
    }
}

TEST_F(CsvTransferTest, ExportWritesTheWholeListToTheChosenFile)
{
    onDatabase([](AppDatabase& db) {
        seedCustomer(db, QStringLiteral("Ada"));
        seedCustomer(db, QStringLiteral("@Bob"));
    });
    auto* list = open<CustomerListScreen>(QStringLiteral("/customers"));
    ASSERT_NE(list, nullptr);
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
    EXPECT_EQ(file.readAll(), QByteArray("'@Bob\r\nAda\r\n"));
}

} // namespace
} // namespace tallimor::test

/*
 * Sets up a calling screen in a window over a fresh database file and gives tests the steps of a
 * pick. Seeding runs on the database thread and waits for it; pickCustomerNow and pickItemNow
 * start a pick and return a shared result that the sheet's callback fills. waitForSheet then finds
 * the sheet with its rows loaded, and the static helpers search, read and click it by row of its
 * filter model.
 */
#pragma once
// A calling screen in a themed window over a real database file, for the choosing sheets
// (header-only: the folder builds *_test.cpp files only).
#include "../widgets/widget_test_support.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/transaction.h"
#include "features/kit/paged_list_model.h"
#include "support/database_thread_hold.h"
#include "features/parts/customer_picker.h"
#include "features/parts/item_picker.h"
#include "features/parts/pickers.h"
#include "registry/provider_container.h"
#include "support/future_wait.h"
#include "widgets/bottom_sheet.h"
#include "widgets/snack_bar.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace tallimor::test {

// What a sheet answered, and how often.
template <typename T>
struct PickResult {
    // Tells the two empty cases apart: 0 calls with no value is a pick still open, 1 call with no
    // value is a pick that ended without a choice.
    int calls = 0;
    std::optional<T> value;

    // Pass the shared pointer that owns this object. The callback keeps its own reference, so a
    // late answer has somewhere to go even if the test has let go of the result.
    std::function<void(std::optional<T>)> callback(const std::shared_ptr<PickResult>& self)
    {
        return [self](std::optional<T> answer) {
            ++self->calls;
            self->value = std::move(answer);
        };
    }
};

// What a test may set on an item; the rest keeps its default. A name and 1500 give an available
// item at 15.00 a day, with no sale price, deposit or sku.
struct ItemSeed {
    QString name;
    qint64 rentalRateCents = 0;
    qint64 salePriceCents = 0;
    ItemStatus status = ItemStatus::available;
    qint64 depositCents = 0;
    QString sku;
    RateUnit rateUnit = RateUnit::day;
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        container = std::make_unique<ProviderContainer>(
            std::shared_ptr<AppDatabase>(AppDatabase::openAt(folder.filePath(QStringLiteral("tallimor.db")))));
        window = themedWindow(800, 900);
        // The window owns the screen and deletes it, which is why the fixture holds it through a
        // QPointer.
        screen = new QWidget(window.get());
        screen->setObjectName(QStringLiteral("callingScreen"));
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(screen);
        settle();
    }

    // The window goes first because open sheets were given the container by reference. Settling in
    // between lets work left by the closing window run while the container is still there.
    void TearDown() override
    {
        window.reset();
        settle();
        container.reset();
    }

    AppDatabase& database() { return container->appDatabase(); }

    // Runs `call` on the database thread and waits for its answer.
    template <typename F>
    auto onDatabase(F call)
    {
        return answerFromDatabase(database(), std::move(call));
    }

    // Stores the seeds in one transaction and returns the items in seed order with their new ids,
    // so a test can compare a picked item with the one it seeded.
    QList<InventoryItem> seedItems(const QList<ItemSeed>& seeds)
    {
        return onDatabase([seeds](AppDatabase& db) {
            Transaction txn(db);
            QList<InventoryItem> items;
            for (const ItemSeed& seed : seeds) {
                InventoryItem item;
                item.id = newId();
                item.name = seed.name;
                item.sku = seed.sku;
                item.rentalRateCents = seed.rentalRateCents;
                item.rateUnit = seed.rateUnit;
                item.salePriceCents = seed.salePriceCents;
                item.depositCents = seed.depositCents;
                item.status = seed.status;
                // One clock reading serves both fields, so a new item does not look as if it had
                // been updated after it was created.
                item.createdAt = item.updatedAt = QDateTime::currentDateTime();
                txn.insert(QStringLiteral("inventory_items"), item.toMap());
                items.append(item);
            }
            txn.commit();
            return items;
        });
    }

    Customer seedCustomer(const QString& name, const QString& businessName = {})
    {
        return onDatabase([name, businessName](AppDatabase& db) {
            Customer customer;
            customer.id = newId();
            customer.name = name;
            customer.businessName = businessName;
            customer.createdAt = QDateTime::currentDateTime();
            db.insert(QStringLiteral("customers"), customer.toMap());
            return customer;
        });
    }

    // Gives one "name|business name" string per customer, sorted by name. The bar stays when there
    // is no business name: a lone Ada reads "Ada|".
    QStringList customerNamesStored()
    {
        return onDatabase([](AppDatabase& db) {
            QStringList names;
            db.forEachRow(QStringLiteral("SELECT name, business_name FROM customers ORDER BY name"), {},
                          [&names](const Row& row) {
                              names << row.value(QStringLiteral("name")).toString() + QLatin1Char('|')
                                           + row.value(QStringLiteral("business_name")).toString();
                          });
            return names;
        });
    }

    std::shared_ptr<PickResult<Customer>> pickCustomerNow()
    {
        auto result = std::make_shared<PickResult<Customer>>();
        pickCustomer(screen, *container, result->callback(result));
        return result;
    }

    std::shared_ptr<PickResult<InventoryItem>> pickItemNow(ItemSheet kind, const QStringList& onForm = {})
    {
        auto result = std::make_shared<PickResult<InventoryItem>>();
        pickItem(screen, *container, kind, onForm, result->callback(result));
        return result;
    }

    // The sheet of type P open in the window, if any.
    template <typename P>
    P* openSheet() const
    {
        for (P* sheet : window->findChildren<P*>()) {
            // A sheet on its way out can still be a child of the window, so finished overlays and
            // hidden sheets are passed over.
            const ModalOverlay* overlay = ModalOverlay::enclosing(sheet);
            if (overlay && !overlay->isFinished() && sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // Waits until a sheet of type P opens or the pick has answered; then, with a sheet, until
    // every page of its rows is there.
    template <typename P, typename T>
    P* waitForSheet(const PickResult<T>& result)
    {
        // The pick may answer without opening a sheet; the result is then null and the caller must
        // allow for it. EXPECT is used because a gtest ASSERT cannot return from a function that
        // gives back a pointer.
        EXPECT_TRUE(spinUntil([&] { return openSheet<P>() || result.calls > 0; }));
        P* sheet = openSheet<P>();
        if (sheet)
            EXPECT_TRUE(spinUntil([sheet] { return sheet->source()->isAtEnd() && !sheet->source()->isFetching(); }));
        return sheet;
    }

    // Rows are counted in the filter model, so row 0 is the first row left after a search, not the
    // first one read.
    static CardTile tileAt(PickerSheet* sheet, int row)
    {
        return sheet->filter()->index(row, 0).data(kCardTileRole).value<CardTile>();
    }

    // Titles of the rows the sheet's list shows, top to bottom.
    static QStringList titles(PickerSheet* sheet)
    {
        QStringList shown;
        for (int row = 0; row < sheet->filter()->rowCount(); ++row)
            shown << tileAt(sheet, row).title;
        return shown;
    }

    // Types as a user would, over the selected old text: "Ada" after "Gra" gives "Ada", not
    // "GraAda". Typing an empty text would leave the selection in place, so Backspace removes it.
    // Only the field's text is checked here, not the rows.
    static void search(PickerSheet* sheet, const QString& text)
    {
        sheet->searchField()->setFocus();
        sheet->searchField()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(sheet->searchField(), Qt::Key_Backspace);
        else
            QTest::keyClicks(sheet->searchField(), text);
        ASSERT_EQ(sheet->searchField()->text(), text);
    }

    static void clickRow(PickerSheet* sheet, int row)
    {
        QListView* list = sheet->listView();
        const QModelIndex index = sheet->filter()->index(row, 0);
        // The row must be inside the viewport before its rectangle is taken, or the click would
        // land outside the list. visualRect is in viewport coordinates, so the click goes to the
        // viewport and not to the list itself.
        list->scrollTo(index);
        QCoreApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    QString snackText() const { return SnackBarHost::of(window.get())->currentText(); }

    // Declared first and so destroyed last, after the container that uses the database file inside
    // it.
    QTemporaryDir folder;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    QPointer<QWidget> screen;
};

} // namespace tallimor::test

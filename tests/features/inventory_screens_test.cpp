/*
 * Drives the inventory list, detail and edit screens through the router with simulated keys and
 * clicks, then checks what is shown and what the database holds. Tests seed rows first, open a
 * location, and wait for the asynchronous load before touching the screen, because widgets and
 * rows may not exist until it ends. The list tests wait on the model's status and row count, the
 * others on a view's face, a widget or the router's location. Editor tests build on the same
 * fixture, adding helpers that open the form, press Save and read the table back. Only the
 * subtitle test needs no screen.
 */
#include "screen_fixture.h"

#include "core/money.h"
#include "data/models/inventory_item.h"
#include "data/repositories/inventory_repository.h"
#include "features/kit/async_view.h"
#include "features/kit/paged_list_model.h"
#include "features/inventory/inventory_detail_screen.h"
#include "features/inventory/inventory_edit_screen.h"
#include "widgets/form_field.h"
#include "features/inventory/inventory_list_screen.h"
#include "features/inventory/item_tiles.h"
#include "core/item_qr_payload.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/chip.h"
#include "widgets/chip_group.h"
#include "widgets/empty_state.h"
#include "widgets/floating_action_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace tallimor::test {
namespace {

// Builds an item in memory only, with amounts in cents. Fields not passed keep the defaults of
// InventoryItem.
InventoryItem itemWith(const QString& name, const QString& sku, const QString& category, qint64 rate, RateUnit unit,
                       qint64 salePrice)
{
    InventoryItem item;
    item.name = name;
    item.sku = sku;
    item.category = category;
    item.rentalRateCents = rate;
    item.rateUnit = unit;
    item.salePriceCents = salePrice;
    return item;
}

TEST(ItemTile, SubtitleNamesWhatIsPresentInOrder)
{
    // The separator is a bullet with two spaces on each side. It stands between parts that are
    // present, so an item with a single part has none.
    const QString dot = QStringLiteral("  \u2022  ");
    const struct {
        InventoryItem item;
        QString subtitle;
    } cases[] = {
        {itemWith("Bare", "", "", 0, RateUnit::day, 0), QString()},
        {itemWith("Sale only", "", "", 0, RateUnit::day, 1250), QStringLiteral("Sale ") + Money::format(1250)},
        {itemWith("Full", "TL-1", "Tools", 4500, RateUnit::week, 19900),
         QStringLiteral("TL-1") + dot + QStringLiteral("Tools") + dot + Money::format(4500) + QStringLiteral(" per week")
             + dot + QStringLiteral("Sale ") + Money::format(19900)},
        {itemWith("Category and rate", "", "Trailers", 1, RateUnit::hour, 0),
         QStringLiteral("Trailers") + dot + Money::format(1) + QStringLiteral(" per hour")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemSubtitle(c.item), c.subtitle) << c.item.name.toStdString();
}

// Shared by the list and detail tests here and, through InventoryEditor, by the form tests.
class InventoryScreens : public ScreenTest {
protected:
    // Writes the row straight to the database and returns it with its id. Rows added before a
    // screen opens are part of its first load; later ones need a refresh, as in
    // ListFollowsChangesKeepingTheSelectedRow.
    InventoryItem addItem(const QString& name, ItemStatus status = ItemStatus::available)
    {
        return onDatabase([name, status](AppDatabase& db) { return seedItem(db, name, status); });
    }

    // Waits until the list shows `count` rows and has stopped loading.
    bool listSettles(InventoryListScreen* screen, int count)
    {
        // The count is what tells a new result from the old one, since right after a key press the
        // model can still be Ready with the previous rows. Pass a count that differs from the
        // present one, or the wait can end before the new query has run.
        return spinUntil([&] {
            auto* model = screen->model();
            return model->status() == PagedListModelBase::Status::Ready && !model->isFetching()
                   && model->rowCount() == count;
        });
    }

    // Names of the rows loaded so far, in the order of the model, so comparing the result checks
    // sorting as well as content.
    QStringList titles(InventoryListScreen* screen)
    {
        QStringList result;
        for (int row = 0; row < screen->model()->rowCount(); ++row)
            result << screen->model()->recordAt(row).name;
        return result;
    }
};

TEST_F(InventoryScreens, SearchAndStatusChipsChangeTheQuery)
{
    addItem(QStringLiteral("Cordless drill"));
    addItem(QStringLiteral("Drill press"), ItemStatus::rented);
    addItem(QStringLiteral("Tent"));
    auto* screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 3));

    // Matching ignores case and position: "drill" finds both "Cordless drill" and "Drill press",
    // and drops "Tent".
    QTest::keyClicks(screen->searchField(), QStringLiteral("drill"));
    ASSERT_TRUE(listSettles(screen, 2));
    EXPECT_EQ(titles(screen), QStringList({"Cordless drill", "Drill press"}));

    auto* chips = screen->findChild<ChipGroup*>(QStringLiteral("statusFilter"));
    ASSERT_TRUE(chips);
    // Chip 0 is "All", so each status sits one place after its index in the enum.
    const int rented = int(enumValues<ItemStatus>().indexOf(ItemStatus::rented)) + 1;
    QTest::mouseClick(chips->chip(rented), Qt::LeftButton);
    // Search and status apply together: of the two drills only the rented one is left.
    ASSERT_TRUE(listSettles(screen, 1));
    EXPECT_EQ(titles(screen), QStringList({"Drill press"}));
    EXPECT_EQ(chips->selectedIndexes(), QList<int>({rented}));

    // The chosen chip again clears the filter and "All" is selected.
    QTest::mouseClick(chips->chip(rented), Qt::LeftButton);
    // Two rows rather than three, because clearing the status leaves the search text in force.
    ASSERT_TRUE(listSettles(screen, 2));
    EXPECT_EQ(chips->selectedIndexes(), QList<int>({0}));
    EXPECT_FALSE(screen->filter().status.has_value());
}

TEST_F(InventoryScreens, SearchWithoutMatchShowsTheEmptyStateWithItsButton)
{
    addItem(QStringLiteral("Tent"));
    auto* screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 1));
    QTest::keyClicks(screen->searchField(), QStringLiteral("zzz"));
    // The item is still in the table; no rows come back only because the search matches none.
    ASSERT_TRUE(listSettles(screen, 0));
    EXPECT_EQ(screen->body()->face(), AsyncView::Face::Empty);
    EXPECT_EQ(screen->body()->emptyState()->title(), QStringLiteral("No items yet"));

    // The button of the empty state leads to the form for a new item even when a search caused the
    // emptiness.
    auto* add = screen->findChild<QPushButton*>(QStringLiteral("addFirstItem"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory/new"));
}

TEST_F(InventoryScreens, ListFollowsChangesKeepingTheSelectedRow)
{
    const InventoryItem kept = addItem(QStringLiteral("Ladder"));
    const InventoryItem removed = addItem(QStringLiteral("Bench"));
    auto* screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 2));
    QListView* list = screen->listView();
    // The row is looked up by id because the list sorts by name: Ladder was added first but stands
    // after Bench, at row 1.
    list->setCurrentIndex(screen->model()->index(screen->model()->rowOf(kept.id)));

    onDatabase([removed](AppDatabase& db) {
        InventoryRepository(db).remove(removed.id);
        seedItem(db, QStringLiteral("Anvil"));
        seedItem(db, QStringLiteral("Zither"));
    });
    // The rows were changed directly in the database, so the refresh comes after all three writes
    // and reads the finished table.
    refreshAll(*container);
    ASSERT_TRUE(listSettles(screen, 3));
    EXPECT_EQ(titles(screen), QStringList({"Anvil", "Ladder", "Zither"}));
    // Checked by record id rather than by row number. Anvil takes the place of Bench at row 0 and
    // Ladder is again at row 1, so what counts is that the refresh did not lose the current index.
    EXPECT_EQ(list->currentIndex().data(kRecordIdRole).toString(), kept.id);
}

TEST_F(InventoryScreens, PagesLoadAsTheUserScrollsToTheEnd)
{
    onDatabase([](AppDatabase& db) {
        // Numbers are padded to three digits so that sorting by name equals sorting by number:
        // "Item 009" comes before "Item 010", and row 449 is "Item 449".
        for (int i = 0; i < 450; ++i)
            seedItem(db, QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')));
    });
    auto* screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, PagedListModelBase::kPageSize));
    // Scrolling to the bottom asks for the next page, until the last, shorter one.
    for (int loaded : {400, 450}) {
        screen->listView()->scrollToBottom();
        ASSERT_TRUE(listSettles(screen, loaded));
    }
    EXPECT_TRUE(screen->model()->isAtEnd());
    EXPECT_EQ(screen->model()->recordAt(449).name, QStringLiteral("Item 449"));
}

TEST_F(InventoryScreens, AScannerBurstOpensTheItemWhereverTheFocusIsAndLeavesTheListAsItWas)
{
    // Enough rows to make the list scroll, all starting with T. The payload starts with a t too,
    // so type-ahead would find a row to jump to if the keys reached the list.
    for (int i = 0; i < 60; ++i)
        addItem(QStringLiteral("Tool %1").arg(i, 2, 10, QLatin1Char('0')));
    const InventoryItem item = addItem(QStringLiteral("Tile saw"));
    auto* screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 61));
    // The rows have the keyboard when the list opens: a scanner needs no click first.
    EXPECT_EQ(QApplication::focusWidget(), screen->listView());

    // At the list: no type-ahead moves it.
    QListView* list = screen->listView();
    // Row 40 is far from the scanned item, which sorts first as "Tile saw". Placing it at the top
    // gives a scroll position above 0, so both a moved selection and a reset scroll bar would be
    // noticed.
    list->setCurrentIndex(list->model()->index(40, 0));
    list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtTop);
    const int scrolled = list->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    // The keys follow each other without a pause and end with Return, the way a scanner types.
    QTest::keyClicks(list, itemQrPayload(item.id));
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory/") + item.id);
    // The list screen stays alive under the detail page, so the pointers taken before the scan are
    // still used after going back.
    router->pop();
    settle();
    EXPECT_EQ(list->currentIndex().row(), 40);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

    // In the search field: the search the owner typed stays, and nothing searches for the payload.
    screen->searchField()->setFocus();
    // Only "Tile saw" contains "Ti", which takes the list from 61 rows to 1. The text is in place
    // before the scan, so there is something for the payload to disturb.
    QTest::keyClicks(screen->searchField(), QStringLiteral("Ti"));
    ASSERT_TRUE(spinUntil([&] { return screen->searchField()->text() == QStringLiteral("Ti"); }));
    ASSERT_TRUE(listSettles(screen, 1));
    QTest::keyClicks(screen->searchField(), itemQrPayload(item.id));
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory/") + item.id);
    // None of the payload's characters may stay behind, and the cursor is still after the two
    // typed letters, so the owner can go on typing.
    EXPECT_EQ(screen->searchField()->text(), QStringLiteral("Ti"));
    EXPECT_EQ(screen->searchField()->cursorPosition(), 2);
}

TEST_F(InventoryScreens, APersonsTypingThatLooksLikeAPayloadStillReachesTheSearchField)
{
    addItem(QStringLiteral("Tarp"));
    auto* screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 1));
    screen->searchField()->setFocus();

    // A key no payload starts with goes through at once, along with what was held.
    QTest::keyClicks(screen->searchField(), QStringLiteral("tax"));
    EXPECT_EQ(screen->searchField()->text(), QStringLiteral("tax"));
    screen->searchField()->clear();

    // A payload's start followed by a pause: the held keys arrive, in order.
    QTest::keyClicks(screen->searchField(), QStringLiteral("tall"));
    ASSERT_TRUE(spinUntil([&] { return screen->searchField()->text() == QStringLiteral("tall"); }));

    // A half payload ended by Enter is the owner's text, not a scan.
    screen->searchField()->clear();
    // The prefix is complete but no id follows it, so Return hands the held text to the field and
    // the router stays on the list.
    QTest::keyClicks(screen->searchField(), QStringLiteral("tallimor:"));
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    EXPECT_EQ(screen->searchField()->text(), QStringLiteral("tallimor:"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory"));
}

TEST_F(InventoryScreens, DetailOfAMissingItemSaysSo)
{
    auto* screen = open<InventoryDetailScreen>(QStringLiteral("/inventory/no-such-id"));
    ASSERT_TRUE(screen);
    // The Empty face alone does not say why there is nothing to show, so the title is checked as
    // well.
    ASSERT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Empty; }));
    EXPECT_EQ(screen->body()->emptyState()->title(), QStringLiteral("Item not found"));
}

TEST_F(InventoryScreens, StatusChipWritesTheChangeWithItsHistory)
{
    const InventoryItem item = addItem(QStringLiteral("Generator"));
    auto* screen = open<InventoryDetailScreen>(QStringLiteral("/inventory/") + item.id);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return screen->findChild<ChipGroup*>(QStringLiteral("changeStatus")) != nullptr; }));
    auto* chips = screen->findChild<ChipGroup*>(QStringLiteral("changeStatus"));
    // No offset here, unlike the filter on the list: these chips have no "All" in front, so the
    // enum index is the chip index.
    const int repair = int(enumValues<ItemStatus>().indexOf(ItemStatus::unavailable));
    QTest::mouseClick(chips->chip(repair), Qt::LeftButton);

    // The chips are looked up again on every try, because the screen may rebuild them once the
    // change is written and the earlier pointer could then be stale. The null check covers a
    // moment without any.
    ASSERT_TRUE(spinUntil([&] {
        auto* now = screen->findChild<ChipGroup*>(QStringLiteral("changeStatus"));
        return now && now->selectedIndexes() == QList<int>({repair});
    }));
    const Rows history = onDatabase([](AppDatabase& db) {
        return db.rawQuery(QStringLiteral("SELECT from_status, to_status, reason FROM item_status_history"));
    });
    // One click leaves exactly one history row, carrying the new status and a fixed reason.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().value("to_status").toString(), QStringLiteral("unavailable"));
    EXPECT_EQ(history.first().value("reason").toString(), QStringLiteral("Manual change"));
}

// The name, under it the status chip, then the SKU; the QR code drawn 96 pixels square.
TEST_F(InventoryScreens, DetailHeadlineShowsTheChipUnderTheNameAndA96PixelCode)
{
    // The helper sets only name and status, so the SKU is added to the copy in memory and written
    // with an update before the screen opens.
    InventoryItem item = addItem(QStringLiteral("Generator"), ItemStatus::rented);
    item.sku = QStringLiteral("GEN-7");
    onDatabase([&](AppDatabase& db) { InventoryRepository(db).update(item); });
    auto* screen = open<InventoryDetailScreen>(QStringLiteral("/inventory/") + item.id);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return screen->findChild<QWidget*>(QStringLiteral("itemSku")) != nullptr; }));
    settle();
    // Maps a widget into the screen's coordinates, so that widgets with different parents can be
    // compared. One that is not found gives an empty rectangle instead of a crash.
    const auto box = [&](const char* name) {
        auto* widget = screen->findChild<QWidget*>(QString::fromLatin1(name));
        return widget ? QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size()) : QRect();
    };
    auto* chip = screen->findChild<QWidget*>(QStringLiteral("headlineChips"));
    ASSERT_TRUE(chip);
    const QRect chipBox(chip->mapTo(screen, QPoint(0, 0)), chip->size());
    // QRect's bottom() is the last row inside the rectangle, not the first one below it. A name at
    // top 10 with height 20 has its bottom at 29, and a chip right under it starts at 30.
    EXPECT_GE(chipBox.top(), box("itemName").bottom()) << "the chip under the name";
    EXPECT_LE(chipBox.bottom(), box("itemSku").top()) << "the SKU under the chip";
    EXPECT_EQ(box("itemQr").size(), QSize(96, 96));
}

TEST_F(InventoryScreens, TheAddButtonStandsFiftySixPixelsHigh)
{
    addItem(QStringLiteral("Generator"));
    auto* list = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(listSettles(list, 1));
    // Lets the layout finish, as the height is only meaningful after the button has been placed.
    settle();
    auto* add = list->findChild<FloatingActionButton*>();
    ASSERT_TRUE(add && add->isVisible());
    EXPECT_EQ(add->height(), 56);
}

// A pushed page's back button holding the focus nobody gave it by keyboard shows no disc:
// where the disc would be, the app bar shows as at its corners.
TEST_F(InventoryScreens, APushedPagesBackButtonShowsNoDiscItWasNotGiven)
{
    const InventoryItem item = addItem(QStringLiteral("Generator"));
    ASSERT_TRUE(open<InventoryListScreen>(QStringLiteral("/inventory")));
    // Pushed on top of the list so that the page has something to go back to and shows its back
    // button.
    ASSERT_TRUE(router->push(QStringLiteral("/inventory/") + item.id));
    settle();
    auto* screen = shownScreen<InventoryDetailScreen>();
    ASSERT_TRUE(screen);
    auto* back = screen->findChild<QToolButton*>(QStringLiteral("appBarBack"));
    ASSERT_TRUE(back && back->isVisible());
    // The reason matters: with a Tab reason this would be focus given by keyboard, which is the
    // case this test excludes.
    back->setFocus(Qt::OtherFocusReason);
    settle();
    // Without focus the button would show no disc in any case, and the colour check would prove
    // nothing.
    ASSERT_TRUE(back->hasFocus());
    // Grabs the window rather than the button, so the picture includes the app bar behind it.
    const QImage shot = window->grab(QRect(back->mapTo(window.get(), QPoint(0, 0)), back->size())).toImage();
    // Inside the round 40 px button, left of its 24 px icon; and a corner outside the round.
    const QPoint inDisc(4 * shot.width() / 40, shot.height() / 2);
    const QPoint corner(1, 1);
    EXPECT_EQ(shot.pixelColor(inDisc).name(), shot.pixelColor(corner).name());
}

TEST_F(InventoryScreens, DeleteAsksThenRemovesOrReportsTheRefusal)
{
    const InventoryItem free = addItem(QStringLiteral("Wheelbarrow"));
    const InventoryItem rentedOut = addItem(QStringLiteral("Trailer"));
    // The trailer is seeded with the default status, available. What stands in the way of deleting
    // it is the rental line that refers to it.
    onDatabase([rentedOut](AppDatabase& db) {
        const Customer customer = seedCustomer(db);
        seedRentalLine(db, seedRental(db, customer.id).id, rentedOut.id);
    });

    // Goes from the list to the click on Delete and returns without waiting for the outcome, which
    // differs between the two callers. It uses EXPECT throughout because the ASSERT macros return
    // without a value, which a lambda returning the screen cannot do.
    const auto deleteAndConfirm = [&](const InventoryItem& item) {
        router->go(QStringLiteral("/inventory"));
        router->push(QStringLiteral("/inventory/") + item.id);
        settle();
        auto* screen = shownScreen<InventoryDetailScreen>();
        EXPECT_TRUE(screen);
        // The button appears only after the item has loaded, so it is waited for.
        EXPECT_TRUE(spinUntil([&] { return screen->findChild<QPushButton*>(QStringLiteral("deleteItem")) != nullptr; }));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("deleteItem")), Qt::LeftButton);
        settle();
        // Found by type alone, so no other AppDialog may be in the window at this point.
        auto* dialog = window->findChild<AppDialog*>();
        EXPECT_TRUE(dialog);
        EXPECT_EQ(dialog->title(), QStringLiteral("Delete item?"));
        const QString message = QStringLiteral("This removes \"") + item.name
                                + QStringLiteral("\" and its status history. Past rentals and invoices are kept.");
        bool messageShown = false;
        // The message label and the confirm button are found by their text, so rewording either
        // one in the dialog means changing it here too.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            messageShown = messageShown || label->text() == message;
        EXPECT_TRUE(messageShown);
        QPushButton* confirm = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Delete"))
                confirm = button;
        }
        EXPECT_TRUE(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        return screen;
    };

    deleteAndConfirm(free);
    // A successful deletion leaves the detail page, whose item no longer exists, and lands on the
    // list.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/inventory"); }));
    EXPECT_FALSE(onDatabase([free](AppDatabase& db) { return InventoryRepository(db).byId(free.id); }).has_value());

    auto* screen = deleteAndConfirm(rentedOut);
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("This item has rentals, reservations, sales or invoices on file, so it cannot be deleted. "
                                          "Mark it unavailable instead."));
    // After a refusal the page stays open with the item intact, and its delete button can be used
    // again.
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_TRUE(onDatabase([rentedOut](AppDatabase& db) { return InventoryRepository(db).byId(rentedOut.id); }).has_value());
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("deleteItem"))->isEnabled());
}

// Adds what the form tests need to the list fixture. Items are still seeded with addItem, and
// results are read from the table instead of the form.
class InventoryEditor : public InventoryScreens {
protected:
    // Opens the editor above the list, as the list's button does, and waits for its form.
    InventoryEditScreen* openEditor(const QString& location)
    {
        router->go(QStringLiteral("/inventory"));
        router->push(location);
        settle();
        auto* screen = shownScreen<InventoryEditScreen>();
        EXPECT_TRUE(screen);
        // EXPECT does not stop the function, so this check keeps the wait from using a null
        // screen. The caller gets the null back and asserts on it.
        if (screen)
            EXPECT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Content; }));
        return screen;
    }

    FormField* fieldOf(QWidget* screen, const char* name) { return screen->findChild<FormField*>(QLatin1String(name)); }

    // Only clicks. The caller has to wait for the outcome: settle() when a refusal is expected,
    // the router's location when the save should succeed.
    void save(QWidget* screen)
    {
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
    }

    // Reads every item afresh on each call, so it can also serve as the check that nothing has
    // been saved so far.
    QList<InventoryItem> stored()
    {
        return onDatabase([](AppDatabase& db) { return InventoryRepository(db).all(); });
    }
};

TEST_F(InventoryEditor, ANewItemNeedsANameAndStoresWhatWasTyped)
{
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->findChild<AppBar*>()->title(), QStringLiteral("New item"));
    EXPECT_EQ(fieldOf(screen, "quantityField")->text(), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(screen, "conditionField")->text(), QStringLiteral("Good"));

    // Spaces alone count as no name, just like an empty field.
    fieldOf(screen, "nameField")->setText(QStringLiteral("   "));
    save(screen);
    settle();
    EXPECT_EQ(fieldOf(screen, "nameField")->error(), QStringLiteral("Required"));
    EXPECT_TRUE(stored().isEmpty());

    // The keys are added to the three spaces already there. The stored name has none of the outer
    // spaces, so trimming happens on the way to the database. Typing also clears the error at
    // once, before another save.
    QTest::keyClicks(fieldOf(screen, "nameField")->lineEdit(), QStringLiteral(" Stump grinder "));
    EXPECT_FALSE(fieldOf(screen, "nameField")->hasError());
    // Typed after the "1" a new form starts with, which makes 12 and not 2.
    QTest::keyClicks(fieldOf(screen, "quantityField")->lineEdit(), QStringLiteral("2"));
    // One decimal is enough: 89.5 is stored as 8950 cents.
    QTest::keyClicks(fieldOf(screen, "rentalRateField")->lineEdit(), QStringLiteral("89.5"));
    fieldOf(screen, "categoryField")->setText(QStringLiteral("Garden"));
    auto* shortcuts = screen->findChild<ChipGroup*>(QStringLiteral("categoryShortcuts"));
    QTest::mouseClick(shortcuts->chip(4), Qt::LeftButton); // "Party & Event" replaces what was there
    EXPECT_EQ(fieldOf(screen, "categoryField")->text(), QStringLiteral("Party & Event"));
    // The entries follow the order of the enum with nothing in front, so the enum index selects
    // the unit.
    fieldOf(screen, "rateUnitField")->comboBox()->setCurrentIndex(int(enumValues<RateUnit>().indexOf(RateUnit::week)));
    save(screen);

    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/inventory"); }));
    const QList<InventoryItem> items = stored();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].name, QStringLiteral("Stump grinder"));
    EXPECT_EQ(items[0].quantity, 12);
    EXPECT_EQ(items[0].rentalRateCents, 8950);
    EXPECT_EQ(items[0].rateUnit, RateUnit::week);
    EXPECT_EQ(items[0].salePriceCents, 0) << "an empty money field stores 0";
    EXPECT_EQ(items[0].category, QStringLiteral("Party & Event"));
    EXPECT_EQ(items[0].status, ItemStatus::available);
}

TEST_F(InventoryEditor, TextFieldsKeepTheirBoundsAndANameOfControlCharactersIsNone)
{
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    QWidget* save = screen->findChild<QPushButton*>(QStringLiteral("saveButton"));
    // A valid name goes in first, because an empty one would be refused for its own reason.
    typeInto(fieldOf(screen, "nameField"), QStringLiteral("Stump grinder"));
    // A failed ASSERT inside a helper only leaves the helper. The wrapper ends the test too,
    // instead of letting it go on with a form in an unknown state.
    ASSERT_NO_FATAL_FAILURE(expectLengthBounds(screen, save,
                                               {{"nameField", 200},
                                                {"skuField", 64},
                                                {"categoryField", 100},
                                                {"conditionField", 100},
                                                {"locationField", 200},
                                                {"notesField", 5000}},
                                               [&] { return stored().isEmpty(); }));
    // Pasted, since these characters are not ones a person types. None of them counts as text, so
    // the name is treated as missing.
    pasteInto(fieldOf(screen, "nameField"), QStringLiteral("\x01\x02\x7f"));
    // A QPointer turns null when its screen is deleted. If the save went through and the editor
    // closed, the assertion below reports it, where a plain pointer would be left dangling.
    const QPointer<InventoryEditScreen> stays(screen);
    clickInWindow(save);
    drain();
    ASSERT_TRUE(stays) << "a name of control characters was saved";
    EXPECT_EQ(fieldOf(screen, "nameField")->error(), QStringLiteral("Required"));
    EXPECT_TRUE(stored().isEmpty());

    // Amounts follow the rule the import follows: commas only as thousands.
    typeInto(fieldOf(screen, "nameField"), QStringLiteral("Stump grinder"));
    // In both texts a comma is followed by fewer than three digits, so it cannot be separating
    // thousands. "1,250.5" in the next test is accepted.
    ASSERT_NO_FATAL_FAILURE(expectRefusals(screen, save,
                                           {{"rentalRateField", QStringLiteral("12,50"), typed::kAmountMessage},
                                            {"depositField", QStringLiteral("1,2,3"), typed::kAmountMessage}},
                                           [&] { return stored().isEmpty(); }));
}

TEST_F(InventoryEditor, QuantitiesAndAmountsThatDoNotReadAreRefusedAndNothingSaved)
{
    using namespace typed;
    const QString quantity = QStringLiteral("Quantity must be between 0 and 1,000,000.");
    // Collects 22 refusals: 7 for the quantity and 5 for each of the three amounts.
    QList<FieldRefusal> cases;
    // -1 and 1000001 lie just outside the two ends of the range. An empty text is refused here,
    // but is missing from the amounts below because an empty amount is valid and stores 0.
    for (const QString& text : {kLetters, kTwentyFiveDigits, kExponent, kThreeDecimals, kEmpty, QStringLiteral("-1"),
                                QStringLiteral("1000001")})
        cases.append({"quantityField", text, quantity});
    for (const char* amount : {"rentalRateField", "depositField", "salePriceField"}) {
        for (const QString& text : {kLetters, kExponent, kThreeDecimals})
            cases.append({amount, text, kAmountMessage});
        // Amounts have separate messages for a number that is too large and for one below 0, while
        // a quantity gives the same message for every refusal.
        cases.append({amount, kTwentyFiveDigits, kTooLarge});
        cases.append({amount, QStringLiteral("-5"), QStringLiteral("Enter an amount of 0 or more, such as 12.50.")});
    }
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    typeInto(fieldOf(screen, "nameField"), QStringLiteral("Stump grinder"));
    QWidget* save = screen->findChild<QPushButton*>(QStringLiteral("saveButton"));
    ASSERT_NO_FATAL_FAILURE(expectRefusals(screen, save, cases, [&] { return stored().isEmpty(); }));
    EXPECT_EQ(shownScreen<InventoryEditScreen>(), screen);

    // None on hand is a quantity; "-0" is 0.
    typeInto(fieldOf(screen, "quantityField"), kMinusZero);
    // The comma separates thousands and the missing second decimal counts as 0: 1250.50 becomes
    // 125050 cents.
    typeInto(fieldOf(screen, "salePriceField"), QStringLiteral("1,250.5"));
    clickInWindow(save);
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/inventory"); }));
    const QList<InventoryItem> items = stored();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].quantity, 0);
    EXPECT_EQ(items[0].salePriceCents, 125050);
}

TEST_F(InventoryEditor, AnExistingItemShowsItsValuesAndSavesThemBack)
{
    InventoryItem item = addItem(QStringLiteral("Chainsaw"), ItemStatus::rented);
    // These values are set on the copy in memory and then written, so the same object later serves
    // as the expected state. The rental rate stays at 0 to show what the form does with it.
    item.depositCents = 2500;
    item.quantity = 3;
    item.photoPath = QStringLiteral("photos/saw.png");
    onDatabase([item](AppDatabase& db) { InventoryRepository(db).update(item); });

    auto* screen = openEditor(QStringLiteral("/inventory/") + item.id + QStringLiteral("/edit"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->findChild<AppBar*>()->title(), QStringLiteral("Edit item"));
    EXPECT_EQ(fieldOf(screen, "nameField")->text(), QStringLiteral("Chainsaw"));
    EXPECT_EQ(fieldOf(screen, "quantityField")->text(), QStringLiteral("3"));
    EXPECT_EQ(fieldOf(screen, "rentalRateField")->text(), QString()) << "a rate of 0 shows an empty field";
    EXPECT_EQ(fieldOf(screen, "depositField")->text(), QStringLiteral("25.00"));
    EXPECT_EQ(fieldOf(screen, "statusField")->text(), label(ItemStatus::rented));
    save(screen);

    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/inventory"); }));
    // value(0) gives a default item when the list is empty, so a lost row fails the comparisons
    // below instead of crashing.
    const InventoryItem saved = stored().value(0);
    // The empty rate field goes back to 0, so opening and saving without an edit changes no
    // amount.
    EXPECT_EQ(saved.rentalRateCents, 0);
    EXPECT_EQ(saved.depositCents, 2500);
    EXPECT_EQ(saved.photoPath, QStringLiteral("photos/saw.png")) << "the editor keeps a photo it cannot show";
    EXPECT_EQ(saved.createdAt, item.createdAt);
    // Saving with the same status adds no history row; the chip on the detail page, which does
    // change it, adds one.
    EXPECT_EQ(onDatabase([](AppDatabase& db) { return countRows(db, QStringLiteral("item_status_history")); }), 0);
}

TEST_F(InventoryEditor, SavingAnItemThatIsGoneWritesNothingAndGoesBack)
{
    // No item has this id, yet the helper's wait for the Content face succeeds: a missing item
    // opens a blank form, whereas a read that fails shows the Empty face.
    auto* screen = openEditor(QStringLiteral("/inventory/gone/edit"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(fieldOf(screen, "nameField")->text(), QString()) << "a missing item edits from the initial values";
    fieldOf(screen, "nameField")->setText(QStringLiteral("Ghost"));
    save(screen);
    // The save leaves for the list as a normal one does, so only the empty table shows that no new
    // item was made from the typed name.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/inventory"); }));
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
} // namespace tallimor::test

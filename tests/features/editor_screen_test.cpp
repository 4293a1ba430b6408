// What every editor does through EditorScreen, shown on the item editor (the longest form).
#include "screen_fixture.h"

#include "data/models/inventory_item.h"
#include "data/repositories/inventory_repository.h"
#include "features/kit/async_view.h"
#include "features/inventory/inventory_edit_screen.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/busy_button.h"
#include "widgets/form_field.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace tallimor::test {
namespace {

// Fixture for the tests below. They arrange and check rows directly through onDatabase, while the
// screen under test reads and writes the same tables its own way, so a stored result is confirmed
// apart from what the form shows.
class EditorScreens : public ScreenTest {
protected:
    InventoryEditScreen* openEditor(const QString& location)
    {
        // The list goes in first and the editor on top of it, so an editor that leaves has
        // "/inventory" to come back to. The saving test waits for exactly that location.
        router->go(QStringLiteral("/inventory"));
        router->push(location);
        settle();
        return shownScreen<InventoryEditScreen>();
    }

    FormField* fieldOf(QWidget* screen, const char* name) { return screen->findChild<FormField*>(QLatin1String(name)); }
    QPushButton* saveAction(QWidget* screen) { return screen->findChild<QPushButton*>(QStringLiteral("saveAction")); }

    InventoryItem storedItem(const QString& id)
    {
        // The item must exist: value() is taken without a check for an empty result.
        return onDatabase([id](AppDatabase& db) { return InventoryRepository(db).byId(id); }).value();
    }

    // Renaming the table makes reads of it fail while its rows stay intact. Calling it again with
    // the names swapped undoes it, which lets one test cover both the failure and the retry.
    void renameItemsTable(const char* from, const char* to)
    {
        onDatabase([from, to](AppDatabase& db) {
            db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to)));
        });
    }
};

TEST_F(EditorScreens, AFailedLoadShowsWhyWithRetryAndNeverASavableForm)
{
    // Seeded before the rename, since seeding needs the table under its usual name.
    const InventoryItem item = onDatabase([](AppDatabase& db) { return seedItem(db, QStringLiteral("Chainsaw")); });
    renameItemsTable("inventory_items", "inventory_items_away"); // the read fails
    auto* screen = openEditor(QStringLiteral("/inventory/") + item.id + QStringLiteral("/edit"));
    ASSERT_TRUE(screen);
    // A failed read shows the same Empty face that a screen without content uses, so the retry
    // button below is what tells this case apart.
    ASSERT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Empty; }));
    auto* retry = screen->findChild<QPushButton*>(QStringLiteral("retryLoad"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_FALSE(screen->isFormReady());
    EXPECT_FALSE(screen->saveButton()->isVisible());
    EXPECT_FALSE(saveAction(screen)->isVisible());
    // click() on a button works even while it is hidden, unlike a real mouse press, so both save
    // paths are tried here although neither can be seen.
    saveAction(screen)->click(); // even a click that reached it saves nothing
    screen->saveButton()->click();
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_FALSE(screen->saveButton()->isBusy());
    EXPECT_EQ(router->currentPage(), screen);

    // The table has to be back before Retry is clicked, or the second read fails like the first.
    renameItemsTable("inventory_items_away", "inventory_items");
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Content; }));
    EXPECT_EQ(fieldOf(screen, "nameField")->text(), QStringLiteral("Chainsaw"));
    EXPECT_TRUE(screen->saveButton()->isVisible());
    // The whole record is compared, not just the name, so a save that wrote blank form values over
    // any compared field would show up.
    EXPECT_EQ(storedItem(item.id), item) << "nothing was written while the read failed";
}

TEST_F(EditorScreens, FocusStartsInTheFirstFieldAndTabFollowsTheFormToSave)
{
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    QLineEdit* name = fieldOf(screen, "nameField")->lineEdit();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == name; }));

    // A Space typed before the owner clicks anywhere is text, not Save.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_EQ(fieldOf(screen, "nameField")->text(), QStringLiteral(" "));

    // Records each widget that Tab reaches, starting with the name field. The limit of 40 steps
    // ends the walk if focus gets trapped in a field or circles without meeting Save; the
    // assertion after the loop then fails instead of the test hanging.
    QList<QWidget*> visited{name};
    for (int step = 0; step < 40 && visited.last() != screen->saveButton(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    ASSERT_EQ(visited.last(), screen->saveButton()) << "Tab reaches Save";
    QList<QWidget*> inputs;
    for (const char* each : {"nameField", "skuField", "quantityField", "categoryField", "rentalRateField",
                             "rateUnitField", "depositField", "salePriceField", "statusField", "conditionField",
                             "locationField", "notesField"})
        inputs << fieldOf(screen, each)->input();
    // Starting at -1 lets the name field pass at index 0. Only the order is compared, so other
    // stops may sit between two inputs: indexes 0, 1, 4 pass, while 0, 4, 1 fail on the third. An
    // input that was not visited gives -1 and stops the test.
    qsizetype last = -1;
    for (QWidget* input : inputs) {
        const qsizetype at = visited.indexOf(input);
        ASSERT_GE(at, 0) << input->accessibleName().toStdString() << " is never reached";
        EXPECT_GT(at, last) << input->accessibleName().toStdString() << " comes out of order";
        last = at;
    }
    // The second save button is not a stop on the way from the name to Save.
    EXPECT_FALSE(visited.contains(saveAction(screen)));
}

TEST_F(EditorScreens, TheWheelScrollsPastAnUnfocusedStatusInsteadOfChangingIt)
{
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    window->resize(600, 400); // the form scrolls
    settle();
    QComboBox* status = fieldOf(screen, "statusField")->comboBox();
    auto* scroll = screen->findChild<QScrollArea*>();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    const QPointF at(status->width() / 2.0, status->height() / 2.0);
    // One notch of an ordinary wheel, turned down: an angle delta of -120 and no pixel delta. If
    // the drop-down ignores the event, Qt passes it up through the parents until the scroll area
    // takes it; if the drop-down used it, the status would move on from index 0.
    QWheelEvent wheel(at, status->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(status, &wheel);
    EXPECT_EQ(status->currentIndex(), 0) << "the status stays Available";
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(EditorScreens, LeavingAskesOnlyWhenSomethingChanged)
{
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    int left = 0;
    // The callback is counted straight after the call, with no event processing between, so an
    // unchanged editor has to run it synchronously.
    screen->requestLeave([&] { ++left; });
    EXPECT_EQ(left, 1) << "an unchanged editor leaves at once";
    EXPECT_EQ(window->findChild<AppDialog*>(QStringLiteral("discardChangesDialog")), nullptr);

    QTest::keyClicks(fieldOf(screen, "nameField")->lineEdit(), QStringLiteral("Stump grinder"));
    EXPECT_TRUE(screen->hasChanges());
    // Looks the dialog up anew on each call, because the one from an earlier question has been
    // answered and must not be used again.
    const auto ask = [&]() -> AppDialog* {
        screen->requestLeave([&] { ++left; });
        settle();
        return window->findChild<AppDialog*>(QStringLiteral("discardChangesDialog"));
    };
    AppDialog* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Discard changes?"));
    // Still 1 from the unchanged case: the callback waits while the question is open.
    EXPECT_EQ(left, 1);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("keepEditing")), Qt::LeftButton);
    settle();
    EXPECT_EQ(left, 1) << "keep editing stays";
    EXPECT_EQ(fieldOf(screen, "nameField")->text(), QStringLiteral("Stump grinder"));

    dialog = ask();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("discardChanges")), Qt::LeftButton);
    settle();
    // The callback only counts and does not navigate, so the editor is still there for the checks
    // that follow.
    EXPECT_EQ(left, 2) << "discard leaves";

    // A choice from a drop-down is a change too; choosing the first value again is none.
    QComboBox* status = fieldOf(screen, "statusField")->comboBox();
    // The name is emptied first so that the status alone decides the result. Going back to index 0
    // then gives no changes, which means the form is compared with its starting values and an
    // earlier edit is not remembered.
    fieldOf(screen, "nameField")->setText(QString());
    status->setCurrentIndex(2);
    EXPECT_TRUE(screen->hasChanges());
    status->setCurrentIndex(0);
    EXPECT_FALSE(screen->hasChanges());
}

TEST_F(EditorScreens, ALoadedItemIsUnchangedUntilEditedAndSavedWorkLeavesWithoutAsking)
{
    const InventoryItem item = onDatabase([](AppDatabase& db) { return seedItem(db, QStringLiteral("Chainsaw")); });
    auto* screen = openEditor(QStringLiteral("/inventory/") + item.id + QStringLiteral("/edit"));
    ASSERT_TRUE(screen);
    // Editing has to wait for the load, whose values become the baseline that hasChanges compares
    // with.
    ASSERT_TRUE(spinUntil([&] { return screen->isFormReady(); }));
    EXPECT_FALSE(screen->hasChanges()) << "the loaded values are the starting point";
    fieldOf(screen, "nameField")->setText(QStringLiteral("Chainsaw XL"));
    EXPECT_TRUE(screen->hasChanges());
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // Nothing here answers a discard dialog, so reaching the list shows that a saved form leaves
    // without asking.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/inventory"); }));
    EXPECT_EQ(storedItem(item.id).name, QStringLiteral("Chainsaw XL"));
}

TEST_F(EditorScreens, SavingFocusesTheFieldInError)
{
    auto* screen = openEditor(QStringLiteral("/inventory/new"));
    ASSERT_TRUE(screen);
    // Focus starts in the notes, away from the name, so finding it in the name field afterwards is
    // the work of the refused save.
    fieldOf(screen, "notesField")->plainTextEdit()->setFocus();
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(fieldOf(screen, "nameField")->error(), QStringLiteral("Required"));
    EXPECT_TRUE(fieldOf(screen, "nameField")->lineEdit()->hasFocus());
}

} // namespace
} // namespace tallimor::test

/*
 * Drives the shared widgets with simulated clicks, keys and drags, and checks what they report
 * through signals and callbacks, where they place themselves and which pixels they paint. Nearly
 * every test builds its widgets inside a fresh window from themedWindow, which also applies the
 * light theme that the colour and size checks rely on. The window is held by a unique_ptr and the
 * widgets made with new hang below it, so they are destroyed with it at the end of the test.
 * Widgets are shown, and where needed events are processed, before visibility or layout positions
 * are read.
 */
#include "widgets/app_bar.h"
#include "widgets/app_dialog.h"
#include "widgets/bottom_navigation_bar.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/card.h"
#include "widgets/chip.h"
#include "widgets/chip_group.h"
#include "widgets/circular_progress.h"
#include "widgets/date_picker.h"
#include "widgets/icons.h"
#include "widgets/navigation_rail.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"
#include "widget_test_support.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using namespace tallimor;

// Runs two sheets in one window: the first is answered by its own content, the second by a click
// outside its panel. Both must call back, and the value passed tells the two apart.
TEST(BottomSheet, AnswersWithWhatItsContentChoosesOrNothingWhenDismissed)
{
    const auto window = test::themedWindow();
    // Stays empty until a callback runs, so "not answered yet" differs from "dismissed", which
    // arrives as an invalid QVariant. The callbacks hold it by reference, so it has to outlive
    // both sheets.
    std::optional<QVariant> answer;
    auto* choose = new QPushButton(QStringLiteral("Ada"));
    // The content is built before its sheet exists, so it looks up the enclosing overlay only when
    // clicked. With the button as context object, the connection ends when the button is
    // destroyed.
    QObject::connect(choose, &QPushButton::clicked, choose,
                     [choose] { ModalOverlay::enclosing(choose)->finish(QStringLiteral("customer-1")); });
    BottomSheet* sheet = showBottomSheet(window.get(), choose, [&](const QVariant& v) { answer = v; },
                                         BottomSheet::Height::Tall);
    // QRect::bottom() is the last row inside the rectangle, not the one after it: in a window 600
    // high a panel on the edge gives 599.
    EXPECT_EQ(sheet->panel()->geometry().bottom(), window->height() - 1) << "a sheet rests on the bottom edge";
    EXPECT_GT(sheet->panel()->height(), window->height() / 2) << "a tall sheet takes most of the window";
    QTest::mouseClick(choose, Qt::LeftButton);
    // An ASSERT, because the next line dereferences the optional and must not run when no answer
    // came.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->toString(), QStringLiteral("customer-1"));

    // Cleared so that the checks on the second sheet cannot pass on the first sheet's answer.
    answer.reset();
    sheet = showBottomSheet(window.get(), new QLabel(QStringLiteral("x")), [&](const QVariant& v) { answer = v; });
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5)); // above the sheet
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isValid());
    // Runs pending deferred deletions while the window and the captured answer still exist.
    test::settle();
}

// Opens the picker twice, once confirmed with OK and once cancelled. The first run also tries a
// date below the allowed minimum.
TEST(DatePicker, AnswersTheChosenDateWithinItsRangeOrNothing)
{
    const auto window = test::themedWindow();
    // The outer optional says whether the callback ran, the inner one whether a date was chosen.
    // Cancelling therefore gives a filled outer optional holding an empty inner one.
    std::optional<std::optional<QDate>> answer;
    const QDate due(2025, 5, 3);
    // The arguments after the window are the initial date and the two ends of the range: the
    // picker opens on 4 May 2025 and allows 3 May 2025 up to 1 January 2100.
    AppDialog* picker = pickDate(window.get(), due.addDays(1), due, QDate(2100, 1, 1),
                                 [&](std::optional<QDate> date) { answer = date; });
    auto* calendar = picker->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 5, 4));
    calendar->setSelectedDate(QDate(2025, 4, 30)); // before the first selectable date
    // Asks only that the selection stays within the range, so it holds whether an early date is
    // moved to the minimum or ignored.
    EXPECT_GE(calendar->selectedDate(), due);
    calendar->setSelectedDate(QDate(2025, 6, 1));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QDate(2025, 6, 1));

    answer.reset();
    picker = pickDate(window.get(), QDate(2025, 5, 3), QDate(2020, 1, 1), QDate(2100, 1, 1),
                      [&](std::optional<QDate> date) { answer = date; });
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerCancel")), Qt::LeftButton);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
    test::settle();
}

// Counts requests across a whole cycle: a request starts the refreshing state, further ones are
// swallowed during it, and setRefreshing(false) by the owner makes the next one possible. The
// expected counts run on through the test, from 1 to 3.
TEST(PullToRefresh, KeysAndPullAskOnceUntilTheRefreshEnds)
{
    const auto window = test::themedWindow(400, 400);
    auto* list = new QListWidget(window.get());
    for (int i = 0; i < 50; ++i)
        list->addItem(QStringLiteral("row %1").arg(i));
    list->resize(400, 400);
    list->show();
    auto* refresh = new PullToRefresh(list);
    QSignalSpy spy(refresh, &PullToRefresh::refreshRequested);

    // The keys go to the window, not to the list, so the shortcuts have to work without the list
    // being the target.
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(refresh->isRefreshing());
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(spy.count(), 1) << "no second request while one runs";
    refresh->setRefreshing(false);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(spy.count(), 2);
    // Ends the second refresh; otherwise the drags below would be ignored as requests made during
    // a running one, and the count could not reach 3.
    refresh->setRefreshing(false);

    // Dragging down from the top far enough asks; a short drag does not.
    QWidget* viewport = list->viewport();
    // Moves in steps of 10 pixels, as a real drag does, instead of jumping to the end. A distance
    // of 60 gives moves at y = 10, 20 and so on to 70, then a release at 70. The list has not been
    // scrolled, so each drag starts at its top.
    const auto drag = [viewport](int distance) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 10));
        for (int y = 10; y <= 10 + distance; y += 10)
            QTest::mouseMove(viewport, QPoint(100, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 10 + distance));
    };
    drag(60);
    EXPECT_EQ(spy.count(), 2);
    drag(2 * PullToRefresh::kTriggerDistance + 20);
    EXPECT_EQ(spy.count(), 3);
    // Nothing has ended the third refresh, so the indicator must still be showing. It is searched
    // for from the window, which finds it at whatever depth it was placed.
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("pullToRefreshIndicator"))->isVisible());
}

// Goes through two busy cycles, first with plain text and then with an icon and a busy text, and
// checks that each one restores what the button showed before.
TEST(BusyButton, DisablesAndShowsProgressWhileBusy)
{
    const auto window = test::themedWindow();
    auto* button = new BusyButton(QStringLiteral("Save"), ButtonKind::Filled, window.get());
    // isVisible() is true only when the widget and its ancestors are shown, so without this the
    // indicator check during the busy state would fail.
    button->show();
    auto* progress = button->findChild<CircularProgress*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());

    button->setBusy(true);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->isAnimating());

    button->setBusy(false);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Save"));

    // With an icon and a busy text ("Saving…"), the indicator takes the icon's place.
    styleButton(button, ButtonKind::Filled, QStringLiteral("check"));
    button->setBusyText(QStringLiteral("Saving\u2026"));
    button->setBusy(true);
    // The icon is taken off the button while busy, so it has to be remembered and put back
    // afterwards, as the last two checks require.
    EXPECT_TRUE(button->icon().isNull());
    EXPECT_EQ(button->text(), QStringLiteral("Saving\u2026"));
    button->setBusy(false);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->text(), QStringLiteral("Save"));
}

TEST(CircularProgress, TakesItsSizeAndStroke)
{
    // Has no parent and is never shown, so the animation must not have started.
    CircularProgress splash(22, 2.0);
    EXPECT_EQ(splash.size(), QSize(22, 22));
    EXPECT_EQ(splash.strokeWidth(), 2.0);
    EXPECT_FALSE(splash.isAnimating()) << "it turns only while shown";
}

// A click on the destination that is already current must still emit the signal, so a listener can
// react to it, for instance by returning to the start of that section.
TEST(Navigation, SelectingTheCurrentDestinationIsReportedAgain)
{
    const auto window = test::themedWindow(900, 700);
    const QList<NavDestination> destinations{{QStringLiteral("Dashboard"), QStringLiteral("dashboard")},
                                             {QStringLiteral("Rentals"), QStringLiteral("event_repeat")}};
    auto* rail = new NavigationRail(destinations, window.get());
    auto* bar = new BottomNavigationBar(destinations, window.get());
    rail->show();
    bar->resize(400, 80);
    bar->show();
    QSignalSpy railSpy(rail, &NavigationRail::destinationSelected);
    QSignalSpy barSpy(bar, &BottomNavigationBar::destinationSelected);

    QTest::mouseClick(rail->destinationButton(1), Qt::LeftButton);
    QTest::mouseClick(rail->destinationButton(1), Qt::LeftButton);
    // Two clicks on the same button must give two signals. The ASSERT also protects the read of
    // the second entry below.
    ASSERT_EQ(railSpy.count(), 2);
    EXPECT_EQ(railSpy.at(1).at(0).toInt(), 1);
    EXPECT_EQ(rail->currentIndex(), 1);
    EXPECT_TRUE(rail->destinationButton(1)->isSelected());
    EXPECT_FALSE(rail->destinationButton(0)->isSelected());

    QTest::mouseClick(bar->destinationButton(0), Qt::LeftButton);
    ASSERT_EQ(barSpy.count(), 1);
    EXPECT_EQ(barSpy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(bar->destinationButton(1)->destination().label, QStringLiteral("Rentals"));
}

TEST(AppBar, BackButtonAndActions)
{
    const auto window = test::themedWindow();
    auto* bar = new AppBar(QStringLiteral("Rental"), window.get());
    bar->resize(600, 64);
    bar->show();
    QSignalSpy back(bar, &AppBar::backRequested);
    EXPECT_FALSE(bar->backButton()->isVisible());
    bar->setBackVisible(true);
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
    QToolButton* settings = bar->addIconAction(QStringLiteral("settings"), QStringLiteral("Settings"), QStringLiteral("settingsAction"));
    // Lets the layout place the new button; its x would not be meaningful before that.
    QCoreApplication::processEvents();
    EXPECT_EQ(settings->toolTip(), QStringLiteral("Settings"));
    EXPECT_GT(settings->x(), bar->findChild<QWidget*>(QStringLiteral("appBarTitle"))->x());

    // An action added later may go before the others (a delete before "Save").
    QToolButton* remove = bar->addIconAction(QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("deleteAction"), 0);
    // Without a position the action goes to the end, while the 0 above put "Delete" first. The
    // order from left to right is then title, Delete, Settings, Share.
    QToolButton* share = bar->addIconAction(QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("shareAction"));
    QCoreApplication::processEvents();
    EXPECT_GT(remove->x(), bar->findChild<QWidget*>(QStringLiteral("appBarTitle"))->x());
    EXPECT_LT(remove->x(), settings->x());
    EXPECT_GT(share->x(), settings->x());
}

// The group only reports a click; changing the selection is left to the code that listens. Both
// arrangements have to behave the same.
TEST(ChipGroup, ReportsClicksAndLeavesSelectionToItsOwner)
{
    const auto window = test::themedWindow();
    for (const auto arrangement : {ChipGroup::Arrangement::Wrap, ChipGroup::Arrangement::ScrollingRow}) {
        auto* chips = new ChipGroup(arrangement, window.get());
        for (const char* label : {"All", "Available", "Rented"})
            chips->addChip(QString::fromLatin1(label));
        chips->resize(500, 80);
        chips->show();
        QCoreApplication::processEvents();
        QSignalSpy spy(chips, &ChipGroup::chipClicked);
        chips->selectOnly(0);
        QTest::mouseClick(chips->chip(2), Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
        // Chip 2 was clicked, yet the selection is still chip 0, because nobody has called
        // selectOnly for the new one.
        EXPECT_EQ(chips->selectedIndexes(), QList<int>{0});
        chips->selectOnly(2);
        EXPECT_EQ(chips->selectedIndexes(), QList<int>{2});
    }
}

TEST(FlowLayoutChips, WrapOntoANewRowWhenNarrow)
{
    const auto window = test::themedWindow();
    auto* chips = new ChipGroup(ChipGroup::Arrangement::Wrap, window.get());
    for (int i = 0; i < 6; ++i)
        chips->addChip(QStringLiteral("{{placeholder_%1}}").arg(i));
    // The height depends on the width, since narrower rows mean more of them, so it is asked for
    // at the same 300 pixels the group is given.
    chips->resize(300, chips->heightForWidth(300));
    chips->show();
    QCoreApplication::processEvents();
    EXPECT_GT(chips->chip(5)->y(), chips->chip(0)->y());
    EXPECT_LE(chips->chip(1)->geometry().right(), 300);
}

TEST(SwitchRow, ClickOnTheRowFlipsTheSwitch)
{
    const auto window = test::themedWindow();
    auto* row = new SwitchRow(QStringLiteral("Paid now"), QString(), window.get());
    row->resize(400, 48);
    row->show();
    QSignalSpy spy(row, &SwitchRow::toggled);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 24));
    EXPECT_TRUE(row->isChecked());
    // Clicking the switch itself must flip it once. If the row also acted on that click, the state
    // would flip back and the signal count would go past 2.
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    EXPECT_FALSE(row->isChecked());
    EXPECT_EQ(spy.count(), 2);
}

TEST(ThemeShapes, FilledButtonsAre48HighAndCardsHaveRoundedOutlinedCorners)
{
    const auto window = test::themedWindow();
    QPushButton* filled = makeButton(ButtonKind::Filled, QStringLiteral("New rental"), window.get());
    QPushButton* tonal = makeButton(ButtonKind::Tonal, QStringLiteral("Record sale"), window.get());
    EXPECT_EQ(filled->sizeHint().height(), 48);
    EXPECT_EQ(tonal->sizeHint().height(), 48);

    auto* card = new Card(window.get());
    card->setGeometry(10, 10, 200, 100);
    card->show();
    // Grabs exactly the card's rectangle from the window, so image coordinates are card
    // coordinates and the page behind the cut corners is in the picture too.
    const QImage image = window->grab(QRect(10, 10, 200, 100)).toImage();
    EXPECT_EQ(image.pixelColor(1, 1), appTheme().pageBackground) << "the corner is cut round";
    EXPECT_EQ(image.pixelColor(100, 0), scheme().outlineVariant) << "thin outline-variant border";
    EXPECT_EQ(image.pixelColor(100, 50), appTheme().cardBackground);
}

// Buttons that stand side by side (filled, tonal, outlined, a red outlined one) are one
// height and one shape: the same rounded corner, not pills beside rectangles.
TEST(ThemeShapes, ButtonsSideBySideShareHeightAndCorners)
{
    const auto window = test::themedWindow();
    auto* row = new QWidget(window.get());
    auto* line = new QHBoxLayout(row);
    QList<QPushButton*> buttons{makeButton(ButtonKind::Filled, QStringLiteral("Process return"), row, QStringLiteral("assignment")),
                                makeButton(ButtonKind::Tonal, QStringLiteral("Record sale"), row),
                                makeButton(ButtonKind::Outlined, QStringLiteral("Extend due date"), row, QStringLiteral("update")),
                                makeButton(ButtonKind::Outlined, QStringLiteral("Delete item"), row)};
    showAsDanger(buttons.last(), QStringLiteral("delete"));
    // Top alignment lets each button keep its own height; stretched to the row, they would all be
    // equally high whatever their style.
    for (QPushButton* button : buttons)
        line->addWidget(button, 0, Qt::AlignTop);
    row->setGeometry(0, 0, 780, 80);
    row->show();
    QCoreApplication::processEvents();
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->height(), 48);
        EXPECT_EQ(button->y(), buttons.first()->y());
        // Ten pixels in along the top edge the corner has already turned: a pill (radius 24)
        // would still show the page there.
        const QImage image = button->grab().toImage();
        // On a pill 48 high the corner circle has its centre at (24, 24), so at x = 12 its edge
        // lies 24 - sqrt(24² - 12²), about 3 pixels down, and the top row there would be page
        // colour.
        EXPECT_NE(image.pixelColor(12, 0), appTheme().pageBackground) << "a pill's corner";
    }
}

TEST(Icons, NamesTheProgramUsesExistInTheInstalledFont)
{
    // The list is kept by hand: a name used elsewhere is covered only once it is added here.
    for (const char* name : {"dashboard", "inventory_2", "event_repeat", "sell", "people", "people_outline",
                             "receipt_long", "settings", "arrow_back", "check_circle", "outbound", "today",
                             "warning", "build", "request_quote", "schedule", "add", "point_of_sale", "add_box",
                             "error_outline", "check", "flash_on", "flip_camera_android", "inbox", "chevron_right"}) {
        EXPECT_TRUE(icons::hasIcon(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(icons::hasIcon(QStringLiteral("dashboard_outlined"))) << "outlined variants are not in the classic font";

    // A known name draws something.
    const QImage drawn = icons::pixmap(QStringLiteral("inventory_2"), 24, Qt::black).toImage();
    // Counts pixels that are more than half opaque, each comparison adding 0 or 1. Faint edge
    // pixels are left out, so an empty or barely visible drawing stays below the limit.
    int inked = 0;
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y)
            inked += drawn.pixelColor(x, y).alpha() > 128;
    EXPECT_GT(inked, 40);
}

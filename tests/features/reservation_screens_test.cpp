/*
 * Drives the reservation, check-out, sale, item and dashboard screens with simulated clicks and
 * compares what they show with what the repositories hold. A test writes its bookings and rentals
 * straight through the repositories, opens a screen by its route, clicks, then polls until the
 * screen has caught up. Dates are day offsets from one pinned clock, so literal texts such as
 * "Sun, Mar 8" hold whatever the real date is. The pin must be in place before anything is seeded
 * or opened, because both the helpers and the expected texts count from it.
 */
#include "screen_fixture.h"

#include "core/clock.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/kit/paged_list_model.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/dashboard/reservation_alert_list.h"
#include "features/inventory/inventory_detail_screen.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/rentals/rental_detail_screen.h"
#include "features/parts/item_bookings_card.h"
#include "features/reservations/reservation_detail_screen.h"
#include "features/reservations/reservation_editor_screen.h"
#include "features/reservations/reservation_list_screen.h"
#include "features/parts/customer_picker.h"
#include "features/parts/item_picker.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/card_tile.h"
#include "widgets/day_strip.h"
#include "widgets/busy_button.h"
#include "widgets/form_footer.h"
#include "widgets/history_row.h"
#include "widgets/item_lines_editor.h"
#include "widgets/modal_overlay.h"
#include "widgets/status_chip.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace tallimor::test {
namespace {

// A Saturday at ten, so the days of a booking are plain to read.
const QDateTime kMorning = localTime(2026, 3, 7, 10);

// Shared ground for the tests: two customers, one scarce item and one plentiful item, plus helpers
// that seed data, click and wait. Changing the seeded names, quantities or pinned day breaks the
// literal texts compared in the tests below.
class ReservationScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        // The clock is pinned before the base set-up so that whatever the base creates already
        // sees the fixed time, and TearDown lets go in the reverse order.
        clock.emplace(kMorning);
        ScreenTest::SetUp();
        ann = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ann Lee")); });
        bo = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Bo Berg")); });
        // A single kayak is used up by one booking or rental, which is how the tests provoke a
        // shortage. Five chairs leave room for partly booked days.
        kayak = addItem(QStringLiteral("Kayak"), 1, 4500);
        chairs = addItem(QStringLiteral("Chairs"), 5, 300);
    }

    void TearDown() override
    {
        // The base is torn down while the clock is still pinned, so nothing it closes sees the
        // time jump to the real date.
        ScreenTest::TearDown();
        clock.reset();
    }

    // Follows whichever pin is in force at the moment of the call, so the same offset gives
    // another date inside a nested ScopedFixedClock or after the clock is moved on.
    QDate today() const { return Clock::now().date(); }

    InventoryItem addItem(const QString& name, qint64 quantity, qint64 rate)
    {
        return onDatabase([=](AppDatabase& db) {
            InventoryItem item = seedItem(db, name);
            // The rate and quantity are written by a second statement after seeding, with the rate
            // in cents: 4500 is 45.00.
            db.update(QStringLiteral("inventory_items"),
                      {{QStringLiteral("rental_rate_cents"), rate}, {QStringLiteral("quantity"), quantity}},
                      QStringLiteral("id = ?"), {item.id});
            // The struct was filled before the update, so it is patched by hand to match the row.
            // rent() later takes its rate from this copy, not from the database.
            item.rentalRateCents = rate;
            item.quantity = quantity;
            return item;
        });
    }

    // Both offsets count from today and both days belong to the booking: 1 and 2 on the pinned
    // Saturday give Sun, Mar 8 to Mon, Mar 9. Tests that book more than is free pass true for the
    // last argument.
    Reservation reserve(const Customer& who, const InventoryItem& item, qint64 quantity, int first, int last,
                        bool anyway = false)
    {
        return onDatabase([=, this](AppDatabase& db) {
            ReservationRequest request{who.id, today().addDays(first), today().addDays(last),
                                       {{item.id, item.name, quantity}}, QString()};
            return ReservationRepository(db).create(request, anyway);
        });
    }

    // Rents to Ann in every case, which the texts naming her as the holder rely on. The rental
    // starts at the pinned moment and is due at midnight at the start of the due day.
    Rental rent(const InventoryItem& item, qint64 quantity, int dueInDays)
    {
        return onDatabase([=, this](AppDatabase& db) {
            InventoryRepository inventory(db);
            BillingRepository billing(db);
            SettingsRepository settings(db);
            CheckoutRequest request;
            request.customerId = ann.id;
            request.lines = {{item.id, item.name, quantity, item.rentalRateCents, RateUnit::day}};
            request.startDate = Clock::now();
            request.dueDate = QDateTime(today().addDays(dueInDays), QTime(0, 0));
            // One unit is billed whatever dueInDays says; the tests using this helper look at
            // dates and quantities, not at the charge.
            request.units = 1;
            return RentalRepository(db, inventory, billing, settings).checkout(request, true);
        });
    }

    // Reads the stored reservation past the screens, so a test can tell what was saved from what
    // is merely displayed.
    std::optional<ReservationWithDetails> details(const QString& id)
    {
        return onDatabase([id](AppDatabase& db) { return ReservationRepository(db).details(id); });
    }

    // Clicks the row of the open sheet whose title is `title`.
    void chooseNamed(PickerSheet* sheet, const QString& title)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(sheet);
        QListView* list = sheet->listView();
        for (int row = 0; row < sheet->filter()->rowCount(); ++row) {
            // The index comes from the filtered model, since that is what the list shows and
            // visualRect needs an index of the view's own model.
            const QModelIndex index = sheet->filter()->index(row, 0);
            if (index.data(Qt::DisplayRole).toString() != title)
                continue;
            // A row outside the viewport has no clickable place, so it is scrolled in and the
            // events are processed before its rectangle is read.
            list->scrollTo(index);
            QCoreApplication::processEvents();
            // The click goes to the viewport because visualRect is in viewport coordinates and the
            // viewport is what receives an item view's mouse events.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            settle();
            return;
        }
        FAIL() << "no row " << title.toStdString();
    }

    // Looks up by object name among all descendants, so it finds push buttons and tool buttons
    // alike. It uses EXPECT because an ASSERT cannot be used in a function that returns a value; a
    // missing button is reported by name and null is returned.
    QAbstractButton* button(QWidget* in, const char* name)
    {
        auto* found = in->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The dialog open now, if any.
    AppDialog* openDialog() const
    {
        // An answered dialog can still be a child of the window, so finished and hidden ones are
        // skipped. Without that, a test that raises the same question twice could pick up the
        // first dialog again.
        for (AppDialog* dialog : window->findChildren<AppDialog*>()) {
            if (!dialog->isFinished() && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Gives an empty string when no dialog or message label exists, so a comparison fails with a
    // readable difference instead of a crash.
    QString dialogMessage() const
    {
        AppDialog* dialog = openDialog();
        auto* message = dialog ? dialog->findChild<QLabel*>(QStringLiteral("confirmDialogMessage")) : nullptr;
        return message ? message->text() : QString();
    }

    // Waits until `ready` holds, as the screen's reads come back.
    static void waitFor(const std::function<bool()>& ready, const char* what)
    {
        // On a time-out the description is printed and only this helper returns, so the test's
        // later lines still run.
        ASSERT_TRUE(spinUntil(ready)) << what;
    }

    void clickTab(ListScreen* list, int index)
    {
        QTabBar* tabs = list->tabBar();
        // The tab's centre is translated to window coordinates because the click is sent to the
        // native window, which then finds the widget under the point as it would for a real mouse.
        const QPoint at = tabs->mapTo(window.get(), tabs->tabRect(index).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    // Reads the tiles from the model rather than from painted rows, so rows scrolled out of view
    // count as well.
    static QList<CardTile> tiles(ReservationListScreen* list)
    {
        QList<CardTile> shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.append(list->model()->index(row, 0).data(kCardTileRole).value<CardTile>());
        return shown;
    }

    // Optional so that it can be built before the base set-up, dropped after the base tear-down,
    // and replaced by a test that moves the day on.
    std::optional<ScopedFixedClock> clock;
    Customer ann;
    Customer bo;
    InventoryItem kayak;
    InventoryItem chairs;
};

TEST_F(ReservationScreens, AShortSaveAsksNotEnoughFreeAndReserveAnywaySavesItOverbooked)
{
    // Bo has the one kayak tomorrow; Ann asks for it from tomorrow (the editor's first days).
    reserve(bo, kayak, 1, 1, 2);
    // The route carries the item's id, so the editor opens with the kayak already on a line and
    // the test has only the customer to choose.
    auto* editor = open<ReservationEditorScreen>(QStringLiteral("/inventory/") + kayak.id + QStringLiteral("/reserve"));
    ASSERT_TRUE(editor);
    waitFor([&] { return editor->form().formLines().lines().size() == 1; }, "the kayak on its line");
    auto* lines = editor->findChild<ItemLinesEditor*>();
    // value(0) yields an empty line rather than failing when the list is still empty, which makes
    // it fit for polling.
    waitFor([&] { return lines->lines().value(0).detail.startsWith(QStringLiteral("Booked: Bo Berg")); },
            "the kayak's line names Bo's booking");

    clickInWindow(button(editor, "chooseCustomer"));
    chooseNamed(waitForOpenSheet<CustomerPicker>(), QStringLiteral("Ann Lee"));
    clickInWindow(editor->findChild<FormFooter*>()->button());
    waitFor([&] { return openDialog() != nullptr; }, "the shortage dialog");
    EXPECT_EQ(openDialog()->title(), QStringLiteral("Not enough free"));
    EXPECT_EQ(dialogMessage(), QStringLiteral("Kayak: 0 of 1 free on Sun, Mar 8 (reserved by Bo Berg, Sun, Mar 8 \u2013 Mon, Mar 9)"));

    // "Change items" goes back to the form and saves nothing.
    clickInWindow(button(openDialog(), "confirmDialogCancel"));
    // The very same editor object must still be shown, not a fresh one with an empty form.
    EXPECT_EQ(shownScreen<ReservationEditorScreen>(), editor);
    // The one upcoming reservation is Bo's; a second would mean Ann's had been saved despite the
    // cancel.
    EXPECT_EQ(onDatabase([this](AppDatabase& db) {
                  return ReservationRepository(db).page(ReservationListTab::upcoming, today(), std::nullopt, 10).size();
              }),
              1);

    // Nothing is picked again here: the customer and the line must have survived the cancelled
    // dialog for this second save to raise the same question.
    clickInWindow(editor->findChild<FormFooter*>()->button());
    waitFor([&] { return openDialog() != nullptr; }, "the shortage dialog again");
    clickInWindow(button(openDialog(), "confirmDialogConfirm"));
    waitFor([&] { return shownScreen<ReservationDetailScreen>() != nullptr; }, "the new reservation's page");
    EXPECT_EQ(snackText(), QStringLiteral("Reservation saved."));
    auto* page = shownScreen<ReservationDetailScreen>();
    // The page appears before its data does, so the chip is awaited before its label is read.
    waitFor([&] { return page->findChild<StatusChip*>(QStringLiteral("reservationStatus")) != nullptr; }, "its chip");
    EXPECT_EQ(page->findChild<StatusChip*>(QStringLiteral("reservationStatus"))->label(), QStringLiteral("Overbooked"));
    const QString location = router->currentLocation();
    // The last part of the route is the new reservation's id; it leads to the stored row, where
    // the overbooked flag is checked apart from the chip.
    const std::optional<ReservationWithDetails> saved = details(location.section(QLatin1Char('/'), -1));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->reservation.overbooked);
    EXPECT_EQ(saved->customerName, QStringLiteral("Ann Lee"));
}

TEST_F(ReservationScreens, EditingOpensFilledAndUnchangedAndLeavingWithChangesAsks)
{
    const Reservation booking = reserve(ann, chairs, 2, 1, 3);
    auto* editor = open<ReservationEditorScreen>(QStringLiteral("/rentals/reservations/") + booking.id + QStringLiteral("/edit"));
    ASSERT_TRUE(editor);
    waitFor([&] { return editor->form().formLines().lines().size() == 1; }, "the reservation's line");
    EXPECT_EQ(editor->form().formLines().lines().first().quantity, 2);
    EXPECT_EQ(editor->form().firstDay(), booking.firstDay);
    EXPECT_EQ(editor->form().lastDay(), booking.lastDay);
    // The count is the distance between the days, not the number of days touched: Mar 8 to Mar 10
    // is 2 days.
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("reservationDays"))->text(), QStringLiteral("2 days"));
    // What it opened with is no change: leaving asks nothing.
    int left = 0;
    // With no changes the callback has to run within the call itself, as the count is checked at
    // once without waiting.
    editor->requestLeave([&] { ++left; });
    EXPECT_EQ(left, 1);

    typeInto(editor->findChild<FormField*>(QStringLiteral("reservationNotes")), QStringLiteral("Blue chairs"));
    editor->requestLeave([&] { ++left; });
    settle();
    // The count stays at 1 because the second callback is held back while the question is open.
    EXPECT_EQ(left, 1);
    auto* ask = window->findChild<AppDialog*>(QStringLiteral("discardChangesDialog"));
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title(), QStringLiteral("Discard changes?"));
}

// The booking is written once, for Mar 8 to Mar 9, and only the clock moves. On Mar 9, two days
// on, it is still within its days and reads "Pickup late"; on Mar 10 it is "Missed".
TEST_F(ReservationScreens, TabsAndChipsFollowThePinnedClock)
{
    const Reservation booking = reserve(ann, chairs, 2, 1, 2);
    auto* list = open<ReservationListScreen>(QStringLiteral("/rentals/reservations"));
    ASSERT_TRUE(list);
    struct Case {
        int daysOn;
        int tab;
        const char* chip;
    };
    // Upcoming while its day is ahead, then pickup today, late, and missed once its days are gone.
    const Case cases[] = {{0, 0, "Reserved"}, {1, 1, "Pickup today"}, {2, 1, "Pickup late"}, {3, 2, "Missed"}};
    for (const Case& c : cases) {
        // emplace drops the old pin before setting the new one. The offset is taken from kMorning,
        // not from the current pin, so the cases do not add up.
        clock.emplace(kMorning.addDays(c.daysOn));
        clickTab(list, c.tab);
        // Moving the clock writes nothing to the database, so the list has to be told to read
        // again.
        refreshAll(*container);
        // The chip text is part of the condition because one tile may already be there from the
        // case before: the second and third cases share tab 1, and only the text tells the new
        // read from the old.
        waitFor([&] { return tiles(list).size() == 1 && tiles(list).first().trailingText == QLatin1String(c.chip); },
                c.chip);
        EXPECT_EQ(tiles(list).first().id, booking.id);
        EXPECT_EQ(tiles(list).first().title, QStringLiteral("Ann Lee"));
        // Two chairs still read as "1 item(s)": the count is of lines, not of units.
        EXPECT_EQ(tiles(list).first().subtitle, QStringLiteral("1 item(s) \u2022 Sun, Mar 8 \u2013 Mon, Mar 9"));
        // The other tabs do not hold it.
        for (int other = 0; other < 3; ++other) {
            if (other == c.tab)
                continue;
            // This leaves the list on another tab, which is why each case starts by clicking its
            // own.
            clickTab(list, other);
            waitFor([&] { return tiles(list).isEmpty(); }, c.chip);
        }
    }
}

TEST_F(ReservationScreens, CancelAsksThenThePageShowsCancelled)
{
    const Reservation booking = reserve(ann, kayak, 1, 1, 2);
    auto* page = open<ReservationDetailScreen>(QStringLiteral("/rentals/reservations/") + booking.id);
    ASSERT_TRUE(page);
    waitFor([&] { return page->findChild<QAbstractButton*>(QStringLiteral("cancelReservation")) != nullptr; }, "the page");
    clickInWindow(button(page, "cancelReservation"));
    ASSERT_TRUE(openDialog());
    EXPECT_EQ(openDialog()->title(), QStringLiteral("Cancel reservation?"));
    EXPECT_EQ(dialogMessage(), QStringLiteral("Its items become free again for these days. This cannot be undone."));
    clickInWindow(button(openDialog(), "confirmDialogConfirm"));
    // The stored status is awaited first and the chip after it, so a failure shows whether the
    // saving or the page's update went wrong. Cancelling keeps the row, which details() must still
    // find.
    waitFor([&] { return details(booking.id)->reservation.status == ReservationStatus::cancelled; }, "cancelled");
    waitFor([&] {
        auto* chip = page->findChild<StatusChip*>(QStringLiteral("reservationStatus"));
        return chip && chip->label() == QStringLiteral("Cancelled");
    }, "the page shows Cancelled");
    EXPECT_EQ(snackText(), QStringLiteral("Reservation cancelled."));
    EXPECT_EQ(shownScreen<ReservationDetailScreen>(), page);
    // This checks that the button no longer exists under the page; merely hiding it would not
    // pass.
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("cancelReservation")));
}

TEST_F(ReservationScreens, CheckingOutAReservationFillsTheFormAndPicksItUp)
{
    const Reservation booking = reserve(ann, chairs, 3, 0, 2);
    auto* form = open<RentalCheckoutScreen>(QStringLiteral("/rentals/reservations/") + booking.id + QStringLiteral("/checkout"));
    ASSERT_TRUE(form);
    waitFor([&] { return form->form().lines().size() == 1; }, "the reservation's line");
    EXPECT_EQ(form->form().lines().first().quantity, 3);
    // Today to two days on, Mar 7 to Mar 9, bills 2 units, counted like the editor's days.
    EXPECT_EQ(form->form().billedUnits(), 2);
    EXPECT_EQ(form->form().due().date(), today().addDays(2));
    ASSERT_TRUE(form->customer());
    EXPECT_EQ(form->customer()->id, ann.id);
    EXPECT_FALSE(button(form, "chooseCustomer")->isVisible()) << "the reservation's customer is fixed";

    clickInWindow(form->findChild<FormFooter*>()->button());
    waitFor([&] { return shownScreen<RentalDetailScreen>() != nullptr; }, "the new rental");
    EXPECT_EQ(snackText(), QStringLiteral("Reservation checked out."));
    // The reservation is read back to show the link between the two records: its rentalId must be
    // the very id in the route of the rental page now shown.
    const std::optional<ReservationWithDetails> after = details(booking.id);
    EXPECT_EQ(after->reservation.status, ReservationStatus::pickedUp);
    ASSERT_TRUE(after->reservation.rentalId);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/") + *after->reservation.rentalId);
}

TEST_F(ReservationScreens, ThePlusButtonStopsAtTheUnitsInTheShopNow)
{
    // Three of the five chairs are out, which leaves 2. Bo's own booked chair is not taken off
    // that limit, since this check-out is the one that uses it.
    rent(chairs, 3, 2);
    const Reservation booking = reserve(bo, chairs, 1, 0, 1);
    auto* form = open<RentalCheckoutScreen>(QStringLiteral("/rentals/reservations/") + booking.id + QStringLiteral("/checkout"));
    ASSERT_TRUE(form);
    auto* lines = form->findChild<ItemLinesEditor*>();
    waitFor([&] { return lines->lines().size() == 1 && lines->lines().first().maxQuantity == 2; }, "two free now");
    auto* plus = lines->row(0)->findChild<QToolButton*>(QStringLiteral("increaseQuantity"));
    // The line starts at the 1 chair reserved, so a single click reaches the limit of 2.
    clickInWindow(plus);
    EXPECT_EQ(form->form().lines().first().quantity, 2);
    EXPECT_FALSE(plus->isEnabled());
    // Sent straight to the button, which is disabled by now; Qt gives no click to a disabled
    // widget, so the quantity must stay put.
    QTest::mouseClick(plus, Qt::LeftButton);
    settle();
    EXPECT_EQ(form->form().lines().first().quantity, 2);
}

TEST_F(ReservationScreens, AWalkInCheckOutOfAReservedItemAsksAndRentAnywayRentsIt)
{
    // The booking starts tomorrow, so the kayak is in the shop and can still be picked today. The
    // clash comes up only when the form is submitted.
    reserve(bo, kayak, 1, 1, 3);
    auto* form = open<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"));
    ASSERT_TRUE(form);
    clickInWindow(button(form, "chooseCustomer"));
    chooseNamed(waitForOpenSheet<CustomerPicker>(), QStringLiteral("Ann Lee"));
    clickInWindow(button(form, "addItem"));
    chooseNamed(waitForOpenSheet<ItemPicker>(), QStringLiteral("Kayak"));
    clickInWindow(form->findChild<FormFooter*>()->button());
    waitFor([&] { return openDialog() != nullptr; }, "the dialog");
    EXPECT_EQ(openDialog()->title(), QStringLiteral("Reserved for someone else"));
    EXPECT_EQ(dialogMessage(), QStringLiteral("Kayak is reserved for Bo Berg, Sun, Mar 8 \u2013 Tue, Mar 10."));
    EXPECT_EQ(button(openDialog(), "confirmDialogConfirm")->text(), QStringLiteral("Rent anyway"));
    clickInWindow(button(openDialog(), "confirmDialogConfirm"));
    waitFor([&] { return shownScreen<RentalDetailScreen>() != nullptr; }, "the rental");
}

TEST_F(ReservationScreens, SellingAReservedItemAsksFirst)
{
    // The kayak gets a sale price of 900.00 before the sale form is opened. The returned 0 is just
    // a result for the call and is not read.
    onDatabase([this](AppDatabase& db) {
        db.update(QStringLiteral("inventory_items"), {{QStringLiteral("sale_price_cents"), 90000}},
                  QStringLiteral("id = ?"), {kayak.id});
        return 0;
    });
    reserve(bo, kayak, 1, 2, 3);
    // Opened as a plain QWidget, since the test needs nothing of the screen's own type and reaches
    // its controls by object name.
    auto* sale = open<QWidget>(QStringLiteral("/sales/new"));
    ASSERT_TRUE(sale);
    clickInWindow(button(sale, "chooseCustomer"));
    chooseNamed(waitForOpenSheet<CustomerPicker>(), QStringLiteral("Ann Lee"));
    clickInWindow(button(sale, "addItem"));
    chooseNamed(waitForOpenSheet<ItemPicker>(), QStringLiteral("Kayak"));
    clickInWindow(sale->findChild<FormFooter*>()->button());
    waitFor([&] { return openDialog() != nullptr; }, "the question");
    EXPECT_EQ(openDialog()->title(), QStringLiteral("This item is reserved"));
    EXPECT_EQ(dialogMessage(),
              QStringLiteral("Kayak is reserved for Bo Berg, Mon, Mar 9 \u2013 Tue, Mar 10. Sell it anyway?"));
    clickInWindow(button(openDialog(), "confirmDialogCancel"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/sales/new")) << "cancel sells nothing";
    clickInWindow(sale->findChild<FormFooter*>()->button());
    waitFor([&] { return openDialog() != nullptr; }, "the question again");
    EXPECT_EQ(button(openDialog(), "confirmDialogConfirm")->text(), QStringLiteral("Sell anyway"));
    clickInWindow(button(openDialog(), "confirmDialogConfirm"));
    // The form's own route also begins with "/sales/", so it has to be excluded, or the wait would
    // end before the sale is made.
    waitFor([&] { return router->currentLocation().startsWith(QStringLiteral("/sales/")) &&
                         router->currentLocation() != QStringLiteral("/sales/new"); },
            "the sale");
}

TEST_F(ReservationScreens, TheItemPageShowsEightWeeksOfBookings)
{
    rent(chairs, 5, 1);            // every chair out today and tomorrow
    reserve(bo, chairs, 2, 3, 4);  // two of five on days 3 and 4
    reserve(ann, chairs, 3, 4, 4, true); // and all five on day 4
    auto* page = open<InventoryDetailScreen>(QStringLiteral("/inventory/") + chairs.id);
    ASSERT_TRUE(page);
    DayStrip* strip = nullptr;
    // The strip is looked up afresh on each poll because it may not exist yet, and it counts as
    // ready only with its full number of days.
    waitFor([&] {
        strip = page->findChild<DayStrip*>();
        return strip && strip->days().size() == kBookingStripDays;
    }, "the strip");
    // Day 0 is Sat, Mar 7. Days 0 and 4 both have 0 of 5 free but differ in fill: Out when rented
    // chairs are the cause, Booked when reservations are. Day 3 has 5 less Bo's 2, so 3 free; day
    // 4 also loses Ann's 3.
    const struct {
        int day;
        DayStrip::Fill fill;
        const char* tooltip;
    } cases[] = {
        {0, DayStrip::Fill::Out, "Sat, Mar 7: 0 of 5 free"},
        {2, DayStrip::Fill::Free, "Mon, Mar 9: 5 of 5 free"},
        {3, DayStrip::Fill::PartlyBooked, "Tue, Mar 10: 3 of 5 free"},
        {4, DayStrip::Fill::Booked, "Wed, Mar 11: 0 of 5 free"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip->days().at(c.day).fill, c.fill) << c.tooltip;
        EXPECT_EQ(strip->days().at(c.day).tooltip, QLatin1String(c.tooltip));
    }
    QStringList rows;
    for (HistoryRow* row : page->findChildren<HistoryRow*>(QStringLiteral("bookingRow")))
        rows << row->title();
    // The order matters: the rental comes first, then the bookings by first day. A booking of a
    // single day shows one date instead of a range.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Out with Ann Lee until Sun, Mar 8"),
                                 QStringLiteral("Bo Berg \u2022 Tue, Mar 10 \u2013 Wed, Mar 11 \u2022 \u00d7 2"),
                                 QStringLiteral("Ann Lee \u2022 Wed, Mar 11 \u2022 \u00d7 3")}));
    clickInWindow(button(page, "reserveItem"));
    EXPECT_TRUE(shownScreen<ReservationEditorScreen>());
}

TEST_F(ReservationScreens, TheDashboardListsTodaysPickupsAndThoseAtRisk)
{
    reserve(bo, chairs, 1, 0, 1);
    // Ann's kayak pickup tomorrow while it is still out, overdue since yesterday.
    {
        // Inside this block today is Wed, Mar 4, so a rental due in 2 days is due on Fri, Mar 6.
        // The lines after it count on the outer pin being back, which makes that rental one day
        // overdue.
        ScopedFixedClock before(kMorning.addDays(-3));
        rent(kayak, 1, 2);
    }
    reserve(ann, kayak, 1, 1, 2, true);
    // The dashboard is the first page: it was read before these were written.
    refreshAll(*container);
    auto* dashboard = open<DashboardScreen>(QStringLiteral("/dashboard"));
    ASSERT_TRUE(dashboard);
    auto* pickups = dashboard->findChild<ReservationAlertList*>(QStringLiteral("pickupsToday"));
    auto* atRisk = dashboard->findChild<ReservationAlertList*>(QStringLiteral("atRisk"));
    ASSERT_TRUE(pickups && atRisk);
    // spinUntil is called directly, not through waitFor, so that the failure message can print
    // both counts as they stand after the wait.
    const bool both = spinUntil([&] { return pickups->rowCount() == 1 && atRisk->rowCount() == 1; });
    ASSERT_TRUE(both) << pickups->rowCount() << " pickups, " << atRisk->rowCount() << " at risk";
    EXPECT_EQ(pickups->findChild<HistoryRow*>()->subtitle(), QStringLiteral("1 item(s) \u2022 Pickup Sat, Mar 7"));
    EXPECT_TRUE(atRisk->isVisible());
    EXPECT_EQ(atRisk->findChild<HistoryRow*>()->title(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(atRisk->findChild<HistoryRow*>()->subtitle(), QStringLiteral("Kayak is still out (due back Fri, Mar 6)"));
    settle();
    clickInWindow(pickups->findChild<HistoryRow*>());
    waitFor([&] { return shownScreen<ReservationDetailScreen>() != nullptr; }, "the reservation");
}

} // namespace
} // namespace tallimor::test

/*
 * Drives the dashboard screen through a real router, providers and database, and checks what a
 * user would see and where a click leads. Most tests fix the clock, write rows through write(),
 * then call openDashboard(), which returns once the load has ended in either figures or an error.
 * The checks then read the widgets back as plain text, colours or positions. The order matters:
 * the clock is fixed before dated rentals are seeded, because lateness is judged against it.
 * Window, router and container come from the fixture, so a test that resizes or navigates changes
 * the state its later steps start from.
 */
#include "screen_fixture.h"
#include "registry/dashboard_providers.h"

#include "core/clock.h"
#include "core/money.h"
#include "widgets/theme_hct.h"
#include "data/repositories/settings_repository.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/dashboard/rental_alert_list.h"
#include "features/dashboard/rental_alert_row.h"
#include "support/repository_fixtures.h"
#include "widgets/empty_state.h"
#include "widgets/metric_card.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/revenue_chart.h"
#include "widgets/status_colors.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tallimor::test {
namespace {

// One line each, so a mismatch prints readably.
std::string lines(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

// Saturday, May 10, 2025 at noon: every rental below is dated around it.
QDateTime today() { return localTime(2025, 5, 10, 12, 0); }

class DashboardScreenTest : public ScreenTest {
protected:
    // Shows the dashboard and waits until it shows the figures of a finished load.
    DashboardScreen* openDashboard()
    {
        auto* screen = open<DashboardScreen>(QStringLiteral("/dashboard"));
        // EXPECT is used because a function that returns a value cannot use ASSERT. A null screen
        // or a load that never settled is therefore recorded but does not stop the test, so
        // callers still assert the pointer before using it.
        EXPECT_TRUE(screen);
        if (screen)
            EXPECT_TRUE(settled(screen));
        return screen;
    }

    // A load counts as finished only when neither provider is loading, no pull is in progress, and
    // the widget that matches the outcome is visible. Checking the providers alone would let a
    // test read the screen before it has redrawn. An error also counts as settled, so a test that
    // cares which outcome it got must ask errorView() or contentShown().
    bool settled(DashboardScreen* screen)
    {
        const auto& state = providers().dashboard().dashboardProvider.state();
        const auto& profile = providers().businessProfileProvider.state();
        return spinUntil([&] {
            return !state.isLoading() && !profile.isLoading() && !screen->pullToRefresh()->isRefreshing()
                   && (state.hasError() ? errorView(screen) != nullptr : contentShown(screen));
        });
    }

    // The widget is looked up by object name on every call, so a poll notices when it appears. A
    // missing widget and a hidden one both give false.
    static bool contentShown(DashboardScreen* screen)
    {
        auto* content = screen->findChild<QWidget*>(QStringLiteral("dashboardContent"));
        return content && content->isVisible();
    }

    // Null stands for both "not created" and "hidden", which lets the result serve as a condition
    // in settled() and as the widget to inspect in the error test.
    static EmptyState* errorView(DashboardScreen* screen)
    {
        auto* error = screen->findChild<EmptyState*>(QStringLiteral("dashboardError"));
        return error && error->isVisible() ? error : nullptr;
    }

    // The cards keep the order metricCards() gives, so comparing the whole list checks the order
    // as well as the figures.
    static QStringList cardTexts(DashboardScreen* screen)
    {
        QStringList texts;
        for (MetricCard* card : screen->metricCards())
            texts << card->label() + QStringLiteral(": ") + card->value();
        return texts;
    }

    // The label must match exactly. An unknown label records a failure here, naming the label, and
    // returns null.
    static MetricCard* card(DashboardScreen* screen, const QString& label)
    {
        for (MetricCard* card : screen->metricCards()) {
            if (card->label() == label)
                return card;
        }
        ADD_FAILURE() << "no card " << label.toStdString();
        return nullptr;
    }

    // What a list shows, one line per row: "name | subtitle | late text | icon".
    static QStringList rowTexts(RentalAlertList* list)
    {
        // An empty field still keeps its separators, so a row without a late text reads "name |
        // due |  | icon" with two spaces in the middle.
        QStringList texts;
        for (RentalAlertRow* row : list->rows())
            texts << QStringList{row->title(), row->subtitle(), row->lateText(), row->leadingIcon()}.join(" | ");
        return texts;
    }

    // The label's text is returned only when the list has no rows. If there are rows, or the label
    // does not exist, the marker text comes back and makes the comparison fail readably.
    static QString emptyText(RentalAlertList* list)
    {
        auto* label = list->findChild<QLabel*>(QStringLiteral("rentalAlertEmpty"));
        return label && list->rows().isEmpty() ? label->text() : QStringLiteral("<rows shown>");
    }

    // Writes as the program's own changes do: the data, then every provider refreshes (the
    // dashboard is already on show from the start, at the router's first location).
    template <typename F>
    auto write(F call)
    {
        // The callable has to return something, because a void result cannot be stored in a
        // variable; this is why some callers end with return 0. It is also called through a const
        // capture, so a mutable lambda would not compile.
        auto result = onDatabase([call = std::move(call)](AppDatabase& db) { return call(db); });
        // Refreshing comes after the write has returned, so that the providers read the new rows
        // and not the old ones.
        refreshAll(*container);
        return result;
    }
};

// Nothing is seeded and no clock is fixed: with no rentals, the due and overdue counts are zero on
// whatever day the test runs.
TEST_F(DashboardScreenTest, AnEmptyShopShowsZerosTheEmptyTextsAndTheDefaultName)
{
    DashboardScreen* screen = openDashboard();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Tallimor"));
    EXPECT_TRUE(screen->appBar()->findChild<QWidget*>(QStringLiteral("logo")));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("dashboardTagline"))->text(),
              QStringLiteral("Rent it. Sell it. Track it."));
    EXPECT_EQ(lines(cardTexts(screen)), lines({"Total items: 0", "Available: 0", "Rented out: 0", "For sale: 0",
                                              "Due today: 0", "Overdue: 0", "Unavailable: 0",
                                              "Unpaid invoices: " + Money::format(0)}));
    EXPECT_EQ(screen->overdueList()->title(), QStringLiteral("Overdue rentals"));
    EXPECT_EQ(emptyText(screen->overdueList()), QStringLiteral("Nothing overdue. "));
    EXPECT_EQ(screen->dueTodayList()->title(), QStringLiteral("Due today"));
    EXPECT_EQ(emptyText(screen->dueTodayList()), QStringLiteral("No returns scheduled today."));

    QStringList buttons;
    for (QPushButton* button : screen->findChild<QWidget*>(QStringLiteral("dashboardActions"))->findChildren<QPushButton*>())
        buttons << button->text();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces. The comparison also fixes the order of the buttons.
    EXPECT_EQ(buttons, (QStringList{"New rental", "Record sale", "Add item"}));
}

TEST_F(DashboardScreenTest, ShowsTheShopsFiguresAndTheAlertRowsWithTheirCustomersNames)
{
    // Held until the test ends, so that seeding, loading and every later reload agree on what
    // today is.
    const ScopedFixedClock now(today());
    write([](AppDatabase& db) {
        // Eight items: two available, one rented, three sold, one for sale and one unavailable.
        // Sold items have no card of their own but count in the total, so the other cards add up
        // to 5 while "Total items" shows 8.
        for (ItemStatus status : {ItemStatus::available, ItemStatus::available, ItemStatus::rented, ItemStatus::sold,
                                  ItemStatus::sold, ItemStatus::sold, ItemStatus::forSale, ItemStatus::unavailable})
            seedItem(db, QStringLiteral("Item"), status);
        const Customer ada = seedCustomer(db, QStringLiteral("Ada Lovelace"));
        // Unpaid is the total less what was paid: 10000 - 2500 = 7500 cents here, 123456 on the
        // next invoice and 0 on the paid one below. Together that is 130956 cents, the USD1,309.56
        // on the card.
        seedInvoice(db, ada.id, {.totalCents = 10000, .paidCents = 2500, .status = InvoiceStatus::partial});
        seedInvoice(db, ada.id, {.totalCents = 123456, .paidCents = 0, .status = InvoiceStatus::sent});
        // The revenue chart is expected to show just this payment's 5000 cents. The 2500 cents
        // marked as paid on the first invoice have no payment inserted here and must not appear.
        // The invoice's rental source is what puts the amount under Rentals in the caption.
        Payment payment;
        payment.id = QStringLiteral("pay-1");
        payment.invoiceId = seedInvoice(db, ada.id, {.totalCents = 5000, .paidCents = 5000, .status = InvoiceStatus::paid,
                                                     .source = InvoiceSource::rental}).id;
        payment.amountCents = 5000;
        payment.paidAt = localTime(2025, 5, 3, 10, 0);
        db.insert(QStringLiteral("payments"), payment.toMap());
        // Eight overdue, one customer each, 1 to 8 days late, written latest first.
        for (int late = 1; late <= 8; ++late) {
            const Customer customer = seedCustomer(db, QStringLiteral("Late %1").arg(late));
            // Due at 18:00, later in the day than the fixed noon, so lateness must count calendar
            // days. "Late 3" is due May 7 at 18:00, only 2 days and 18 hours ago, yet must read
            // "3d late".
            seedRental(db, customer.id, localTime(2025, 5, 10 - late, 18, 0));
        }
        const Customer bob = seedCustomer(db, QStringLiteral("Bob Builder"));
        seedRental(db, bob.id, localTime(2025, 5, 10, 17, 0));
        // Finished rentals are on no list, whatever their due date.
        seedRental(db, bob.id, localTime(2025, 5, 10, 9, 0), RentalStatus::completed);
        // Due before all the others, this one would head the overdue list and raise the count to 9
        // if its status were ignored.
        seedRental(db, bob.id, localTime(2025, 5, 1, 9, 0), RentalStatus::cancelled);
        // This is only 21 hours after the fixed noon, so a rule looking 24 hours ahead instead of
        // at the calendar day would wrongly count it as due today.
        seedRental(db, bob.id, localTime(2025, 5, 11, 9, 0)); // due tomorrow
        SettingsRepository settings(db);
        // The stored profile is read first and only the name is changed, so saving keeps its other
        // fields as they were.
        BusinessProfile profile = settings.get();
        profile.businessName = QStringLiteral("Northwind Party Rentals");
        settings.save(profile);
        return 0;
    });

    DashboardScreen* screen = openDashboard();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Northwind Party Rentals"));
    // "Overdue" counts all eight late rentals, although the list below shows only six of them.
    EXPECT_EQ(lines(cardTexts(screen)), lines({"Total items: 8", "Available: 2", "Rented out: 1", "For sale: 1",
                                              "Due today: 1", "Overdue: 8", "Unavailable: 1",
                                              "Unpaid invoices: USD1,309.56"}));

    // The six latest by due date, each with its own customer's name and days late.
    const QString warning = QStringLiteral("warning");
    // The longest overdue come first, the reverse of the order they were inserted in, so insertion
    // order cannot pass for sorting. "Late 2" and "Late 1" fall off the end.
    EXPECT_EQ(lines(rowTexts(screen->overdueList())), lines({
                                                   "Late 8 | Due Fri, May 2 | 8d late | " + warning,
                                                   "Late 7 | Due Sat, May 3 | 7d late | " + warning,
                                                   "Late 6 | Due Sun, May 4 | 6d late | " + warning,
                                                   "Late 5 | Due Mon, May 5 | 5d late | " + warning,
                                                   "Late 4 | Due Tue, May 6 | 4d late | " + warning,
                                                   "Late 3 | Due Wed, May 7 | 3d late | " + warning,
                                               }));
    // Bob has four rentals, but only the active one due on May 10 is listed. It is not late, so
    // its late text is empty.
    EXPECT_EQ(lines(rowTexts(screen->dueTodayList())), "Bob Builder | Due Sat, May 10 |  | schedule");

    // This month's rental payment closes the twelve months of the revenue chart.
    // A read begun before the shop was written may answer first: wait for the month seeded.
    const MonthlyRevenue may{QDate(2025, 5, 1), 5000, 0, 0};
    // QList::value(11) gives a default entry when the list is shorter than twelve, so polling is
    // harmless before the chart has its data.
    ASSERT_TRUE(spinUntil([&] { return screen->revenueChart()->revenue().value(11) == may; }));
    EXPECT_EQ(screen->revenueChart()->revenue().size(), 12);
    EXPECT_EQ(screen->revenueChart()->caption(),
              QStringLiteral("Last 12 months: Rentals USD50.00 · Sales USD0.00 · Total USD50.00"));
}

// The dark card under light-screen colours read at 2 to 3 : 1; the figures (24 px bold) and
// icons want 3 : 1, the labels and the days late 4.5 : 1, measured on the pixels drawn.
TEST_F(DashboardScreenTest, InDarkModeTheFiguresIconsAndAlertsReadOnTheCards)
{
    const ScopedFixedClock now(today());
    // One item for sale and one rental three days late are enough to give the "For sale" card a
    // figure and the overdue list a single row to measure.
    write([](AppDatabase& db) {
        seedItem(db, QStringLiteral("Tent"), ItemStatus::forSale);
        seedRental(db, seedCustomer(db, QStringLiteral("Late one")).id, localTime(2025, 5, 7, 18, 0));
        return 0;
    });
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme is applied before the screen is opened, so the widgets are built under the dark
    // colours.
    AppTheme::instance().apply(*app, Brightness::Dark);
    // The theme is shared by the whole process. Restoring it in a destructor also covers a failed
    // ASSERT, which returns early and would otherwise leave later tests in the dark theme.
    struct BackToLight {
        QApplication* app;
        ~BackToLight() { AppTheme::instance().apply(*app, Brightness::Light); }
    } backToLight{app};
    DashboardScreen* screen = openDashboard();
    ASSERT_TRUE(screen);
    // Read after the switch to dark, since every ratio below is measured against this background.
    const QColor cardColour = appTheme().cardBackground;
    const auto ratio = [&](const QColor& color) { return hct::contrastRatio(color.rgb(), cardColour.rgb()); };
    // Without this check an empty list would skip the loop and pass without measuring anything.
    ASSERT_EQ(screen->metricCards().size(), 8);
    for (MetricCard* metric : screen->metricCards()) {
        SCOPED_TRACE(metric->label().toStdString());
        auto* value = metric->findChild<QWidget*>(QStringLiteral("metricCardValue"));
        auto* label = metric->findChild<QWidget*>(QStringLiteral("metricCardLabel"));
        const QColor valueColour = value->palette().color(QPalette::WindowText);
        EXPECT_GE(ratio(valueColour), 3.0) << valueColour.name().toStdString();
        // The palette only tells which colour the widget was given; this checks that the colour is
        // really drawn.
        EXPECT_TRUE(draws(value, valueColour));
        EXPECT_GE(ratio(label->palette().color(QPalette::WindowText)), 4.5);
    }
    // Besides being readable, the figure must keep the colour that stands for its status.
    EXPECT_EQ(card(screen, QStringLiteral("For sale"))->findChild<QWidget*>(QStringLiteral("metricCardValue"))
                  ->palette().color(QPalette::WindowText),
              roleColor(ColorRole::of(ItemStatus::forSale)));
    const QList<RentalAlertRow*> rows = screen->overdueList()->rows();
    ASSERT_EQ(rows.size(), 1);
    auto* late = rows[0]->findChild<QLabel*>(QStringLiteral("rentalAlertLate"));
    ASSERT_TRUE(late);
    // The comparison needs the red as it is shown under the current theme, so the row's own colour
    // goes through shownColor() first.
    const QColor red = shownColor(RentalAlertRow::overdueRed());
    EXPECT_GE(ratio(red), 4.5);
    // The alerts card is laid out after the figures: wait until the row has its place.
    ASSERT_TRUE(spinUntil([&] { return late->isVisible() && late->height() > 0; }));
    EXPECT_TRUE(draws(late, red)) << "the days late in the dark red";
}

TEST_F(DashboardScreenTest, CardsStandTwoToARowBelow700PixelsAndFourFromThere)
{
    // One screen is kept for all the widths, so each case tests a new layout of existing cards and
    // not a fresh build. The list has 699 and 700 for both sides of the limit, and ends by going
    // from wide back to narrow.
    DashboardScreen* screen = openDashboard();
    ASSERT_TRUE(screen);
    // Below 840 pixels the shell has no rail, so the screen is as wide as the window.
    const struct {
        int windowWidth;
        int perRow;
    } cases[] = {{600, 2}, {699, 2}, {700, 4}, {1280, 4}, {640, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        window->resize(c.windowWidth, 800);
        settle();
        // Positions mean nothing until the layout has run, so wait for real widths before reading
        // any coordinates.
        ASSERT_TRUE(spinUntil([&] { return screen->metricCards().first()->width() > 0 && screen->width() > 0; }));
        EXPECT_EQ(screen->cardsPerRow(), c.perRow);
        // As laid out: the cards sharing the first card's row, and the rows they fill.
        const QList<MetricCard*> cards = screen->metricCards();
        // Cards in the same row share a y, so the number of distinct values is the number of rows:
        // 8 / 2 = 4 on a narrow window and 8 / 4 = 2 on a wide one.
        QSet<int> rows;
        int onFirstRow = 0;
        for (MetricCard* each : cards) {
            rows.insert(each->y());
            onFirstRow += each->y() == cards.first()->y() ? 1 : 0;
        }
        EXPECT_EQ(onFirstRow, c.perRow);
        EXPECT_EQ(rows.size(), 8 / c.perRow);
        // In the table's order, left to right.
        EXPECT_LT(cards[0]->x(), cards[1]->x());
        // The card at index perRow is the first one of the second row, so it must line up with the
        // very first card.
        EXPECT_EQ(cards[c.perRow]->x(), cards[0]->x());
    }
}

TEST_F(DashboardScreenTest, TappingACardGoesToItsListOrDoesNothing)
{
    const struct {
        QString label;
        QString location; // empty: the card does nothing
    } cases[] = {
        {QStringLiteral("Total items"), QStringLiteral("/inventory")},
        {QStringLiteral("Available"), {}},
        {QStringLiteral("Rented out"), QStringLiteral("/rentals")},
        {QStringLiteral("For sale"), {}},
        {QStringLiteral("Due today"), {}},
        {QStringLiteral("Overdue"), {}},
        {QStringLiteral("Unavailable"), {}},
        {QStringLiteral("Unpaid invoices"), QStringLiteral("/invoices")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // Opened again for each case, because the tap before it may have left the dashboard.
        DashboardScreen* screen = openDashboard();
        ASSERT_TRUE(screen);
        MetricCard* tapped = card(screen, c.label);
        ASSERT_TRUE(tapped);
        // A card without a target must also say that it is not tappable, not merely ignore the
        // click.
        EXPECT_EQ(tapped->isTappable(), !c.location.isEmpty());
        QTest::mouseClick(tapped, Qt::LeftButton);
        settle();
        // Queued events are run before the location is read, so a navigation that arrives late
        // would still be caught on the cards that should do nothing.
        ASSERT_TRUE(runQueuedEvents());
        EXPECT_EQ(router->currentLocation(), c.location.isEmpty() ? QStringLiteral("/dashboard") : c.location);
        if (!c.location.isEmpty()) {
            // A go replaces the location: there is no dashboard to go back to in that branch.
            EXPECT_NE(router->currentBranch(), 0);
        }
    }
}

TEST_F(DashboardScreenTest, SettingsAlertRowsAndActionsPushTheirPages)
{
    const ScopedFixedClock now(today());
    // The stored rentals are kept because their ids form the paths the row clicks must lead to.
    // One is overdue and the other due today, so each list has exactly one row.
    const Rental late = write([](AppDatabase& db) {
        const Customer customer = seedCustomer(db);
        return seedRental(db, customer.id, localTime(2025, 5, 7, 9, 0));
    });
    const Rental dueToday = write([](AppDatabase& db) {
        const Customer customer = seedCustomer(db, QStringLiteral("Bob"));
        return seedRental(db, customer.id, localTime(2025, 5, 10, 17, 0));
    });
    // The settings button is the way to the account on a narrow window, which has no rail.
    for (const int width : {600, 1280}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        const struct {
            const char* what;
            // The common base class lets one table hold tool buttons, push buttons and alert rows.
            // The control is looked up from the screen in each case, so no pointer is carried over
            // from an earlier one.
            std::function<QAbstractButton*(DashboardScreen*)> control;
            QString location;
            bool rentalsBranch = false; // a rental's page stands in the Rentals branch, over its list
        } cases[] = {
            {"settings",
             [](DashboardScreen* s) { return s->appBar()->findChild<QToolButton*>(QStringLiteral("dashboardSettings")); },
             QStringLiteral("/settings")},
            {"overdue row", [](DashboardScreen* s) { return s->overdueList()->rows().value(0); },
             QStringLiteral("/rentals/") + late.id, true},
            {"due-today row", [](DashboardScreen* s) { return s->dueTodayList()->rows().value(0); },
             QStringLiteral("/rentals/") + dueToday.id, true},
            {"New rental", [](DashboardScreen* s) { return s->findChild<QPushButton*>(QStringLiteral("newRental")); },
             QStringLiteral("/rentals/checkout")},
            {"Record sale", [](DashboardScreen* s) { return s->findChild<QPushButton*>(QStringLiteral("recordSale")); },
             QStringLiteral("/sales/new")},
            {"Add item", [](DashboardScreen* s) { return s->findChild<QPushButton*>(QStringLiteral("addItem")); },
             QStringLiteral("/inventory/new")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            DashboardScreen* screen = openDashboard();
            ASSERT_TRUE(screen);
            QAbstractButton* control = c.control(screen);
            // On an empty list value(0) gives null instead of failing, so a missing row is
            // reported here before anything is clicked.
            ASSERT_TRUE(control);
            ASSERT_TRUE(control->isVisible());
            if (c.location == QStringLiteral("/settings"))
                EXPECT_EQ(control->toolTip(), QStringLiteral("Settings"));
            QTest::mouseClick(control, Qt::LeftButton);
            settle();
            EXPECT_EQ(router->currentLocation(), c.location);
            if (c.rentalsBranch) {
                EXPECT_EQ(router->currentBranch(), 2);
                // These pages are not popped; the next case gets back by opening the dashboard
                // again.
                continue;
            }
            // Pushed over the shell: the back action returns to the dashboard.
            EXPECT_TRUE(router->pop());
            settle();
            EXPECT_EQ(router->currentLocation(), QStringLiteral("/dashboard"));
            // The same object must come back, which shows that the dashboard stayed alive under
            // the pushed page and was not rebuilt.
            EXPECT_EQ(shownScreen<DashboardScreen>(), screen);
        }
    }
}

TEST_F(DashboardScreenTest, AFailedLoadShowsTheErrorAndRetryLoadsAgain)
{
    const ScopedFixedClock now(today());
    const Rental rental = write([](AppDatabase& db) {
        const Customer customer = seedCustomer(db);
        // The returned copy still holds the valid date; only its id is used, to find the row again
        // for the repair.
        const Rental stored = seedRental(db, customer.id, localTime(2025, 5, 8, 9, 0));
        // A row the program cannot read fails the whole load.
        db.update(QStringLiteral("rentals"), {{QStringLiteral("due_date"), QStringLiteral("soon")}},
                  QStringLiteral("id = ?"), {stored.id});
        return stored;
    });

    DashboardScreen* screen = openDashboard();
    ASSERT_TRUE(screen);
    // openDashboard() accepts a visible error as a finished load, so it succeeds here and the test
    // must check for the error view itself.
    EmptyState* error = errorView(screen);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->title(), QStringLiteral("Could not load the dashboard"));
    EXPECT_EQ(error->message(), providers().dashboard().dashboardProvider.state().error());
    // The unreadable value has to appear in the message, so that the user can tell which data
    // stopped the load.
    EXPECT_TRUE(error->message().contains(QStringLiteral("soon"))) << error->message().toStdString();
    EXPECT_FALSE(contentShown(screen));

    // This puts back the date the rental was seeded with, May 8 at 9:00, so the row counts as
    // overdue again and reads "2d late". The id is captured by value, so the callable owns its
    // copy.
    write([id = rental.id](AppDatabase& db) {
        return db.update(QStringLiteral("rentals"), {{QStringLiteral("due_date"), QStringLiteral("2025-05-08T09:00:00.000")}},
                         QStringLiteral("id = ?"), {id});
    });
    auto* retry = error->findChild<QPushButton*>(QStringLiteral("dashboardRetry"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return contentShown(screen); }));
    // Content and error must not be visible together once the load has succeeded.
    EXPECT_EQ(errorView(screen), nullptr);
    EXPECT_EQ(card(screen, QStringLiteral("Overdue"))->value(), QStringLiteral("1"));
    EXPECT_EQ(lines(rowTexts(screen->overdueList())), "Ada Lovelace | Due Thu, May 8 | 2d late | warning");
}

TEST_F(DashboardScreenTest, PullingDownReloadsTheFiguresAndUnchangedFiguresKeepTheRows)
{
    const ScopedFixedClock now(today());
    write([](AppDatabase& db) {
        const Customer customer = seedCustomer(db);
        return seedRental(db, customer.id, localTime(2025, 5, 9, 9, 0));
    });
    DashboardScreen* screen = openDashboard();
    ASSERT_TRUE(screen);
    // These are the row widgets themselves, kept to compare with those present after the reload.
    const QList<RentalAlertRow*> rowsBefore = screen->overdueList()->rows();
    // Two empty lists would compare equal, so make sure there is a row to keep.
    ASSERT_EQ(rowsBefore.size(), 1);

    // The gesture and F5 / Ctrl+R all end in trigger() (the keys themselves are the
    // widget's own test).
    // Nothing changed: the reload finds the same figures and the rows stay as they are.
    screen->pullToRefresh()->trigger();
    ASSERT_TRUE(settled(screen));
    // The lists hold pointers, so equality means the very same widgets survived, not just rows
    // with the same text.
    EXPECT_EQ(screen->overdueList()->rows(), rowsBefore);

    // Written behind the screen's back (no refreshAll): only the reload shows it.
    onDatabase([](AppDatabase& db) { return seedItem(db, QStringLiteral("Drill"), ItemStatus::available); });
    // Lets pending events run first, so that the old figure below shows nothing was reloaded and
    // not merely that it was read too early.
    ASSERT_TRUE(runQueuedEvents());
    // Only a rental was seeded at the start, so the count of items is still 0.
    EXPECT_EQ(card(screen, QStringLiteral("Total items"))->value(), QStringLiteral("0"));
    screen->pullToRefresh()->trigger();
    ASSERT_TRUE(spinUntil([&] { return card(screen, QStringLiteral("Total items"))->value() == QStringLiteral("1"); }));
    // The figure can change while the pull is still finishing, so wait for the whole reload before
    // reading another card.
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(card(screen, QStringLiteral("Available"))->value(), QStringLiteral("1"));
}

} // namespace
} // namespace tallimor::test

/*
 * Drives the rental screens (list, check-out, detail, return) through clicks and typed text, then
 * compares what they show with what the database holds. The fixture seeds one customer and one
 * tent; rentTent writes rentals straight through the repository, and openFilledCheckout builds one
 * through the form. Screens load and save on the database thread, so a test waits for content, a
 * route or a snack text before it reads a result. Refusal tests also read the tables again,
 * because a message on a field does not show that nothing was written.
 */
#include "screen_fixture.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/kit/async_view.h"
#include "features/kit/paged_list_model.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/rentals/rental_detail_screen.h"
#include "features/rentals/rental_list_screen.h"
#include "features/rentals/rental_return_screen.h"
#include "features/parts/customer_picker.h"
#include "features/parts/item_picker.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/date_field.h"
#include "widgets/busy_button.h"
#include "widgets/document_sheet.h"
#include "widgets/card_tile_delegate.h"
#include "widgets/form_field.h"
#include "widgets/form_footer.h"
#include "widgets/modal_overlay.h"
#include "widgets/money_field.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace tallimor::test {
namespace {

class RentalScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        // Comes first, because the seeding below already goes through onDatabase.
        ScreenTest::SetUp();
        ann = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ann Lee")); });
        tent = addItem(QStringLiteral("Tent"), 2500, 5000);
        // Units are counted: enough tents for every rental a case makes of them at once.
        onDatabase([this](AppDatabase& db) {
            return db.update(QStringLiteral("inventory_items"), {{QStringLiteral("quantity"), 30}}, QStringLiteral("id = ?"),
                             {tent.id});
        });
        // The copy was taken before the update, so it is brought in line with the row by hand.
        tent.quantity = 30;
    }

    // Seeds the item, then sets its price in a second statement, since the seeding takes just a
    // name. The returned copy gets the same two values and so matches the row without another
    // read.
    InventoryItem addItem(const QString& name, qint64 rate, qint64 deposit)
    {
        return onDatabase([=](AppDatabase& db) {
            InventoryItem item = seedItem(db, name);
            db.update(QStringLiteral("inventory_items"),
                      {{QStringLiteral("rental_rate_cents"), rate}, {QStringLiteral("deposit_cents"), deposit}},
                      QStringLiteral("id = ?"), {item.id});
            item.rentalRateCents = rate;
            item.depositCents = deposit;
            return item;
        });
    }

    // The tent for Ann from two days ago, due `dueInDays` from now, through the repository.
    Rental rentTent(int dueInDays, bool paidNow = true)
    {
        // The bill is worked out once here for the tests below: (1 x 1500 + 2 x 1000) x 2 units =
        // 7000 rent, plus 5000 deposit = 12000. With paidNow it is paid in full at check-out;
        // without it the whole 12000 stays owed.
        return onDatabase([=, this](AppDatabase& db) {
            InventoryRepository inventory(db);
            BillingRepository billing(db);
            SettingsRepository settings(db);
            // Each call is a rental of its own: the tent is back on the shelf for it.
            db.update(QStringLiteral("inventory_items"), {{QStringLiteral("status"), QStringLiteral("available")}},
                      QStringLiteral("id = ?"), {tent.id});
            CheckoutRequest request;
            request.customerId = ann.id;
            // Two lines of the same tent take three pieces of stock. The unlike quantities and
            // rates make a fee that left out a line or a quantity come out wrong.
            request.lines = {{tent.id, tent.name, 1, 1500, RateUnit::day}, {tent.id, tent.name, 2, 1000, RateUnit::day}};
            // The start lies two days back, so a negative dueInDays of one still gives a due date
            // after the start.
            request.startDate = Clock::now().addDays(-2);
            request.dueDate = Clock::now().addDays(dueInDays);
            request.units = 2;
            request.depositCents = 5000;
            request.paidNow = paidNow;
            return RentalRepository(db, inventory, billing, settings).checkout(request);
        });
    }

    // Row counts in the filtered order that the sheet shows, not in the source model.
    static void chooseRow(PickerSheet* sheet, int row)
    {
        QListView* list = sheet->listView();
        const QModelIndex index = sheet->filter()->index(row, 0);
        // The row has to be scrolled into view and laid out before visualRect is asked, or the
        // click could fall outside the viewport.
        list->scrollTo(index);
        QCoreApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        settle();
    }

    // Reads the stored rentals afresh at each call and not through a provider, so a test sees what
    // was written whatever the screens have loaded.
    QList<Rental> rentals()
    {
        return onDatabase([](AppDatabase& db) {
            InventoryRepository inventory(db);
            BillingRepository billing(db);
            SettingsRepository settings(db);
            return RentalRepository(db, inventory, billing, settings).all();
        });
    }

    // Returns null when the check-out does not open. A sheet that does not open is passed over
    // without a failure, so callers assert that the form has one line before they rely on it. Row
    // 0 is Ann and the tent as long as nothing else is seeded.
    RentalCheckoutScreen* openFilledCheckout()
    {
        auto* screen = open<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"));
        if (!screen)
            return nullptr;
        click(screen, "chooseCustomer");
        if (auto* sheet = waitForOpenSheet<CustomerPicker>())
            chooseRow(sheet, 0);
        click(screen, "addItem");
        if (auto* sheet = waitForOpenSheet<ItemPicker>())
            chooseRow(sheet, 0);
        return screen;
    }

    // Opens the date's picker with a click on its button, chooses `day` and clicks OK.
    void pickDay(QWidget* screen, const char* dateField, const QDate& day)
    {
        auto* date = field<DateField>(screen, dateField);
        // An ASSERT in a helper leaves just the helper; the test that called it runs on with the
        // failure recorded.
        ASSERT_TRUE(date) << dateField;
        clickInWindow(date->button());
        // A QPointer, because the dialog may be deleted once OK closes it. The last check takes a
        // null pointer as closed.
        QPointer<AppDialog> picker;
        // A date picked earlier in the same test can leave its finished dialog among the window's
        // children, so the one still open is looked for.
        for (AppDialog* each : window->findChildren<AppDialog*>(QStringLiteral("datePicker"))) {
            if (!each->isFinished())
                picker = each;
        }
        ASSERT_TRUE(picker) << dateField;
        // Selecting a day does not hand it to the field yet; the click on OK does.
        picker->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"))->setSelectedDate(day);
        clickInWindow(picker->findChild<QPushButton*>(QStringLiteral("datePickerOk")));
        ASSERT_TRUE(!picker || picker->isFinished()) << dateField;
    }

    static QString dateText(QWidget* screen, const char* dateField)
    {
        return field<DateField>(screen, dateField)->button()->text();
    }

    // Both are copies of the seeded rows. A test that changes a row in the database does not
    // change them.
    Customer ann;
    InventoryItem tent;
};

// A scrollable tab bar: each tab as wide as its label, from the left, not a quarter of the
// window each; a window too narrow for them all scrolls them.
TEST_F(RentalScreens, RentalTabsHugTheirLabelsFromTheLeft)
{
    auto* list = open<RentalListScreen>(QStringLiteral("/rentals"));
    ASSERT_TRUE(list);
    settle();
    QTabBar* tabs = list->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabRect(0).left(), 0);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        // The 64 pixels are room for the padding around the label.
        EXPECT_LT(tabs->tabRect(tab).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)) + 64);
    }
    // Four equal shares would put the last tab's right edge at the end of the bar; labels at their
    // own width leave it in the left half.
    EXPECT_LT(tabs->tabRect(3).right(), tabs->width() / 2);
    EXPECT_TRUE(tabs->usesScrollButtons());
}

TEST_F(RentalScreens, CheckoutRefusesAFormWithoutCustomerOrItems)
{
    auto* screen = open<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"));
    ASSERT_TRUE(screen);
    auto* footer = field<FormFooter>(screen, "formFooter");
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->label(), QStringLiteral("Create rental \u2022 USD0.00"));
    EXPECT_EQ(field<MoneyField>(screen, "deposit")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<MoneyField>(screen, "discount")->text(), QStringLiteral("0"));

    // The form lacks both a customer and items, and the customer is asked for first. The button
    // stays clickable on an incomplete form, so the message can say what is missing.
    QTest::mouseClick(footer->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(snackText(), QStringLiteral("Choose a customer."));
    // The icon exists from the start and is shown or hidden, so the same pointer serves before and
    // after the choice.
    auto* personIcon = screen->findChild<QLabel*>(QStringLiteral("customerIcon"));
    ASSERT_TRUE(personIcon);
    EXPECT_FALSE(personIcon->isVisible()) << "no person without a customer";
    click(screen, "chooseCustomer");
    auto* customers = waitForOpenSheet<CustomerPicker>();
    ASSERT_TRUE(customers);
    chooseRow(customers, 0);
    ASSERT_TRUE(screen->customer());
    EXPECT_EQ(screen->customer()->name, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(personIcon->isVisible()) << "the person icon beside the chosen customer";

    QTest::mouseClick(footer->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(snackText(), QStringLiteral("Add at least one item."));
    // Both presses ended in a message, and neither left a rental behind.
    EXPECT_TRUE(rentals().isEmpty());
}

TEST_F(RentalScreens, CheckoutFollowsTheLinesThenLandsOnTheNewRentalWithItsAgreement)
{
    auto* screen = openFilledCheckout();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->form().lines().size(), 1);
    auto* deposit = field<MoneyField>(screen, "deposit");
    auto* footer = field<FormFooter>(screen, "formFooter");
    // The deposit field follows the lines: one tent holds 50.00. The label adds the rent of 25.00
    // x 3 units, which makes 125.00.
    EXPECT_EQ(deposit->text(), QStringLiteral("50.00"));
    EXPECT_EQ(footer->label(), QStringLiteral("Create rental \u2022 USD125.00"));

    click(screen, "increaseQuantity");
    // Two tents hold 100.00 and cost 25.00 x 2 x 3 = 150.00, so the label reads 250.00.
    EXPECT_EQ(deposit->text(), QStringLiteral("100.00"));
    EXPECT_EQ(footer->label(), QStringLiteral("Create rental \u2022 USD250.00"));
    // What the owner types is kept until the lines change again.
    retype(deposit, QStringLiteral("10"));
    // The typed 10.00 replaces the proposed 100.00 in the sum: 150.00 + 10.00.
    EXPECT_EQ(footer->label(), QStringLiteral("Create rental \u2022 USD160.00"));

    QTest::mouseClick(footer->button(), Qt::LeftButton);
    // The form moves on after the rental has been written on the database thread, so the detail's
    // arrival also marks the write as done.
    ASSERT_TRUE(spinUntil([&] { return shownScreen<RentalDetailScreen>() != nullptr; }));
    const QList<Rental> stored = rentals();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/") + stored[0].id);
    // The typed 10 is stored as 1000 cents, not the 10000 the two tents proposed.
    EXPECT_EQ(stored[0].depositCents, 1000);
    // Check-out leaves an agreement with the rental, unsigned, without the owner asking for it.
    const auto agreement = onDatabase([&](AppDatabase& db) { return AgreementRepository(db).forRental(stored[0].id); });
    ASSERT_TRUE(agreement.has_value());
    EXPECT_FALSE(agreement->isSigned());
    // The form is not beneath the detail: back leads to the list.
    EXPECT_EQ(router->pop(), true);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
}

TEST_F(RentalScreens, CheckoutRefusesUnitsAndAmountsThatDoNotReadAndWritesNothing)
{
    using namespace typed;
    const QString units = QStringLiteral("Billed units must be between 1 and 1,000,000.");
    QList<FieldRefusal> cases;
    // 0 and 1000001 sit just outside the allowed range. Minus zero and an empty field are refused
    // here because at least one unit must be billed.
    for (const QString& text : {kLetters, kTwentyFiveDigits, kExponent, kMinusZero, kThreeDecimals, kEmpty,
                                QStringLiteral("0"), QStringLiteral("1000001")})
        cases.append({"units", text, units});
    // Minus zero and empty are left out for the amounts, since both read as 0 there and are
    // accepted further down.
    for (const char* amount : {"deposit", "discount"}) {
        for (const QString& text : {kLetters, kExponent, kThreeDecimals})
            cases.append({amount, text, kAmountMessage});
        cases.append({amount, kTwentyFiveDigits, kTooLarge});
        cases.append({amount, QStringLiteral("-5"), QStringLiteral("Enter an amount of 0 or more, such as 12.50.")});
    }
    auto* screen = openFilledCheckout();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->form().lines().size(), 1);
    QWidget* submit = field<FormFooter>(screen, "formFooter")->button();
    // The helper's own assertions would end just the helper, so the macro ends the test as well.
    // The last argument is its proof that a refused press wrote nothing.
    ASSERT_NO_FATAL_FAILURE(expectRefusals(screen, submit, cases, [&] { return rentals().isEmpty(); }));
    EXPECT_EQ(shownScreen<RentalCheckoutScreen>(), screen);

    // Where 0 is fine, "-0" and an empty field are 0.
    typeInto(field<FormField>(screen, "deposit"), kMinusZero);
    // The refused presses left the form usable: the same screen goes on to create the one rental.
    typeInto(field<FormField>(screen, "discount"), kEmpty);
    clickInWindow(submit);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<RentalDetailScreen>() != nullptr; }));
    const QList<Rental> stored = rentals();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].depositCents, 0);
}

TEST_F(RentalScreens, ASameDayRentalIsBookedWithTheUnitsTypedByHand)
{
    // Fixed before the form opens, because the form takes its start from the clock and its due
    // date from three days later: Friday the 1st and Monday the 4th.
    const ScopedFixedClock opened(localTime(2027, 1, 1, 14, 0));
    auto* screen = openFilledCheckout();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->form().lines().size(), 1);
    EXPECT_EQ(dateText(screen, "startDate"), QStringLiteral("Start: Fri, Jan 1, 2027"));
    EXPECT_EQ(dateText(screen, "dueDate"), QStringLiteral("Due: Mon, Jan 4, 2027"));

    // Due back the same afternoon: the start keeps the opening's 14:00, the due date is midnight.
    pickDay(screen, "dueDate", QDate(2027, 1, 1));
    EXPECT_EQ(dateText(screen, "dueDate"), QStringLiteral("Due: Fri, Jan 1, 2027"));
    EXPECT_EQ(field<FormField>(screen, "units")->text(), QStringLiteral("3")) << "less than a day writes no units";
    // The picked day left the units alone, so the number to bill comes from the owner.
    typeInto(field<FormField>(screen, "units"), QStringLiteral("4"));
    clickInWindow(field<FormFooter>(screen, "formFooter")->button());
    // If the detail does not open, the failure prints the due field's error, which tells a refused
    // date from other causes.
    ASSERT_TRUE(spinUntil([&] { return shownScreen<RentalDetailScreen>() != nullptr; }))
        << field<DateField>(screen, "dueDate")->error().toStdString();
    const QList<Rental> stored = rentals();
    ASSERT_EQ(stored.size(), 1);
    // Just the days are compared: the due date is midnight and so lies before the start's 14:00 on
    // the same day.
    EXPECT_EQ(stored[0].startDate.date(), QDate(2027, 1, 1));
    EXPECT_EQ(stored[0].dueDate.date(), QDate(2027, 1, 1));
    const QList<InvoiceLine> lines =
        onDatabase([&](AppDatabase& db) { return BillingRepository(db).linesFor(*stored[0].invoiceId); });
    ASSERT_FALSE(lines.isEmpty());
    // One tent was chosen, so the line's quantity is the 4 that was typed and not the 3 from the
    // opening.
    EXPECT_EQ(lines[0].quantity, 4) << "the units typed are billed";
}

TEST_F(RentalScreens, ADueDayBeforeTheStartIsRefusedUntilADateChanges)
{
    // Start on 1 January; both due days tried below fall in the year before.
    const ScopedFixedClock opened(localTime(2027, 1, 1, 14, 0));
    const QString before = QStringLiteral("The due date cannot be before the start.");
    auto* screen = openFilledCheckout();
    ASSERT_TRUE(screen);
    auto* due = field<DateField>(screen, "dueDate");
    QWidget* submit = field<FormFooter>(screen, "formFooter")->button();

    // A second due day, still before the start: the message goes with the change and comes
    // back with the next press.
    for (const QDate& day : {QDate(2026, 12, 30), QDate(2026, 12, 31)}) {
        pickDay(screen, "dueDate", day);
        // The change of date clears the message by itself. The date is still wrong, but it is
        // judged again at the next press and not while picking.
        EXPECT_EQ(due->error(), QString()) << day.toString(Qt::ISODate).toStdString();
        clickInWindow(submit);
        // Lets the press run its course, so that the empty table below means refused and not still
        // on its way.
        drain();
        EXPECT_EQ(due->error(), before) << day.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(rentals().isEmpty());
    }

    // A start on the due day settles it.
    pickDay(screen, "startDate", QDate(2026, 12, 31));
    EXPECT_EQ(due->error(), QString());
    EXPECT_EQ(dateText(screen, "startDate"), QStringLiteral("Start: Thu, Dec 31, 2026"));
    EXPECT_EQ(dateText(screen, "dueDate"), QStringLiteral("Due: Thu, Dec 31, 2026"));
    clickInWindow(submit);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<RentalDetailScreen>() != nullptr; }));
    EXPECT_EQ(rentals().size(), 1);
}

TEST_F(RentalScreens, AnItemRentedElsewhereSinceItWasChosenIsRefusedAndTheFormKept)
{
    // The form picks the tent while it is free and keeps that copy; the change below reaches the
    // row alone.
    auto* screen = openFilledCheckout();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->form().lines().size(), 1);
    // Three tents, and the rental made elsewhere takes all three.
    onDatabase([this](AppDatabase& db) {
        return db.update(QStringLiteral("inventory_items"), {{QStringLiteral("quantity"), 3}}, QStringLiteral("id = ?"), {tent.id});
    });
    // Its two lines take 1 + 2 = 3 tents, the whole stock, so none is left for the form's line.
    rentTent(3);
    ASSERT_EQ(rentals().size(), 1);

    QTest::mouseClick(field<FormFooter>(screen, "formFooter")->button(), Qt::LeftButton);
    // The refusal comes from the check-out on the database thread, since the form's own copy still
    // looks available, and so the message has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("Tent is no longer available (Rented). Remove it and choose another item."));
    EXPECT_EQ(shownScreen<RentalCheckoutScreen>(), screen);
    // The line is kept so that the owner can remove it as the message says, and the button is
    // enabled again for another try.
    EXPECT_EQ(screen->form().lines().size(), 1);
    EXPECT_EQ(rentals().size(), 1);
    EXPECT_TRUE(field<FormFooter>(screen, "formFooter")->button()->isEnabled());
}

TEST_F(RentalScreens, ReturnProposesTheFeeAndRefundOnceAndRefusesMoreThanHeld)
{
    // Due yesterday, so the late fee applies: 1 x 15.00 + 2 x 10.00 = 35.00.
    const Rental rental = rentTent(-1);
    auto* screen = open<RentalReturnScreen>(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return"));
    ASSERT_TRUE(screen);
    auto* lateFee = field<MoneyField>(screen, "lateFee");
    auto* refund = field<MoneyField>(screen, "depositRefund");
    // The proposals are written once the rental has loaded, and the checks below need them in
    // place.
    ASSERT_TRUE(spinUntil([&] { return refund->text() == QStringLiteral("50.00"); }));
    EXPECT_EQ(lateFee->text(), QStringLiteral("35.00"));
    // 120.00 is the rent of 70.00 and the deposit of 50.00, paid together at check-out.
    EXPECT_EQ(refund->helperText(),
              QStringLiteral("Held: USD50.00 \u00b7 paid so far: USD120.00. Recorded as a refund on the invoice."));

    // A reload of the rental (any write) leaves what the owner typed.
    retype(refund, QStringLiteral("60"));
    refreshAll(*container);
    // Gives the reload time to reach the screen; the proposal of 50.00 must not be written a
    // second time over the 60.
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(refund->text(), QStringLiteral("60"));
    click(screen, "completeReturn");
    // 60.00 is less than the 120.00 paid but more than the 50.00 held, so the deposit is the limit
    // that speaks here.
    EXPECT_EQ(refund->error(), QStringLiteral("The deposit refund cannot be more than the deposit held (USD50.00)."));
    EXPECT_EQ(rentals().first().status, RentalStatus::active);

    // Exactly the amount held is allowed.
    retype(refund, QStringLiteral("50"));
    click(screen, "completeReturn");
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Return completed."); }));
    const Rental returned = rentals().first();
    EXPECT_EQ(returned.status, RentalStatus::completed);
    EXPECT_EQ(returned.depositRefundedCents, 5000);
    const Invoice invoice = *onDatabase([&](AppDatabase& db) { return BillingRepository(db).byId(*rental.invoiceId); });
    // Paid at check-out, the deposit back: only the late fee is owed.
    EXPECT_EQ(invoice.balanceCents(), 3500);
}

TEST_F(RentalScreens, ReturnRefusesFeesAndRefundsThatDoNotReadAndWritesNothing)
{
    using namespace typed;
    QList<FieldRefusal> cases;
    for (const char* amount : {"lateFee", "damageFee", "depositRefund"}) {
        for (const QString& text : {kLetters, kExponent, kThreeDecimals})
            cases.append({amount, text, kAmountMessage});
        cases.append({amount, kTwentyFiveDigits, kTooLarge});
    }
    // Due in two days, so no late fee is proposed and every fee in this test is typed.
    const Rental rental = rentTent(2);
    const auto invoiceLines = [&] {
        return onDatabase([&](AppDatabase& db) { return BillingRepository(db).linesFor(*rental.invoiceId); });
    };
    // Taken after check-out and before the screen opens, as the measure for "nothing written".
    const QList<InvoiceLine> linesBefore = invoiceLines();
    auto* screen = open<RentalReturnScreen>(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return"));
    ASSERT_TRUE(screen);
    // Typing starts after the proposal has arrived, so that it cannot replace a case's text.
    ASSERT_TRUE(spinUntil([&] { return field<MoneyField>(screen, "depositRefund")->text() == QStringLiteral("50.00"); }));
    // The status alone would miss a fee billed on a rental that stayed active, so the invoice
    // lines are compared as well.
    ASSERT_NO_FATAL_FAILURE(expectRefusals(screen, field<QPushButton>(screen, "completeReturn"), cases, [&] {
        return rentals().first().status == RentalStatus::active && invoiceLines() == linesBefore;
    }));
}

// Each fee lands on its own invoice line, under its own name.
TEST_F(RentalScreens, ReturnBillsTheLateAndDamageFeesEachOnItsLine)
{
    const Rental rental = rentTent(2);
    auto* screen = open<RentalReturnScreen>(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return field<MoneyField>(screen, "depositRefund")->text() == QStringLiteral("50.00"); }));
    // The rental is not late. A fee typed by hand is billed all the same, since the proposal is
    // just a starting value.
    typeInto(field<FormField>(screen, "lateFee"), QStringLiteral("12.50"));
    typeInto(field<FormField>(screen, "damageFee"), QStringLiteral("30"));
    clickInWindow(field<QPushButton>(screen, "completeReturn"));
    ASSERT_TRUE(spinUntil([&] { return rentals().first().status == RentalStatus::completed; }));

    // values() gives back every amount under a name, so comparing with a list of one also catches
    // a fee billed twice.
    QMultiMap<QString, qint64> amounts;
    for (const InvoiceLine& line :
         onDatabase([&](AppDatabase& db) { return BillingRepository(db).linesFor(*rental.invoiceId); }))
        amounts.insert(line.description, line.quantity * line.unitPriceCents);
    EXPECT_EQ(amounts.values(QStringLiteral("Late return fee")), QList<qint64>{1250});
    EXPECT_EQ(amounts.values(QStringLiteral("Damage fee")), QList<qint64>{3000});
}

TEST_F(RentalScreens, TabsHoldTheirRentalsAsTheyStandToday)
{
    // Five rentals: due today, three days late, due in five days, and two that end below. Three
    // stay active.
    rentTent(0);
    rentTent(-3);
    rentTent(5);
    const Rental returned = rentTent(1);
    const Rental cancelled = rentTent(2);
    onDatabase([&](AppDatabase& db) {
        InventoryRepository inventory(db);
        BillingRepository billing(db);
        SettingsRepository settings(db);
        const RentalRepository repo(db, inventory, billing, settings);
        // Returned with no fees and no refund, so it changes the status without adding money to
        // the picture.
        repo.completeReturn({returned.id, QString(), 0, 0, 0, false});
        repo.cancel(cancelled.id);
    });
    auto* list = open<RentalListScreen>(QStringLiteral("/rentals"));
    ASSERT_TRUE(list);
    // The counts add up to six for five rentals, so the tabs overlap: a rental can stand on more
    // than one.
    const int expected[] = {3, 1, 1, 1};
    for (int tab = 0; tab < 4; ++tab) {
        list->tabBar()->setCurrentIndex(tab);
        // A change of tab loads anew. Rows are counted when the model is ready and no page is
        // still being fetched.
        ASSERT_TRUE(spinUntil([&] { return list->model()->status() == PagedListModelBase::Status::Ready
                                           && !list->model()->isFetching(); }));
        EXPECT_EQ(list->model()->rowCount(), expected[tab]) << tab;
    }
    list->tabBar()->setCurrentIndex(2);
    ASSERT_TRUE(spinUntil([&] { return list->model()->rowCount() == 1 && !list->model()->isFetching(); }));
    // The third tab holds the late rental alone, so row 0 is the one due three days ago.
    const CardTile overdue = list->model()->index(0).data(kCardTileRole).value<CardTile>();
    EXPECT_EQ(overdue.title, QStringLiteral("Ann Lee"));
    // "2 item(s)" counts the rental's lines, not the 1 + 2 = 3 tents on them.
    EXPECT_TRUE(overdue.subtitle.startsWith(QStringLiteral("2 item(s) \u2022 Overdue "))) << overdue.subtitle.toStdString();
    EXPECT_EQ(overdue.leadingIcon, QStringLiteral("warning"));
    EXPECT_EQ(overdue.subtitleTone, ColorRole::of(InvoiceStatus::overdue));
    EXPECT_EQ(overdue.trailing, CardTile::Trailing::Action);
    EXPECT_EQ(overdue.trailingText, QStringLiteral("Return"));

    // The card's Return button opens the return, not the rental.
    QListView* view = list->listView();
    // A known size and a round of events give the row its place, so that visualRect and the
    // button's area have something to work from.
    view->resize(900, 600);
    ASSERT_TRUE(runQueuedEvents());
    auto* delegate = qobject_cast<CardTileDelegate*>(view->itemDelegate());
    ASSERT_TRUE(delegate);
    // The button is painted by the delegate and is no widget, so its place is worked out from the
    // row's rectangle and the card's data. The click then goes to the viewport.
    const QRect button = delegate->actionRect(view->visualRect(list->model()->index(0)), overdue);
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    settle();
    EXPECT_EQ(router->currentLocation(),
              QStringLiteral("/rentals/") + overdue.id + QStringLiteral("/return"));
}

TEST_F(RentalScreens, DetailOffersActionsOnlyWhileActiveAndCancelGoesBack)
{
    const Rental rental = rentTent(2);
    // The list is opened first so that the detail has a page beneath it to go back to after the
    // cancel.
    auto* list = open<RentalListScreen>(QStringLiteral("/rentals"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(router->push(QStringLiteral("/rentals/") + rental.id));
    settle();
    auto* detail = shownScreen<RentalDetailScreen>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
    // These buttons are looked up by name alone. After the cancel, the first three are expected to
    // be gone and not just disabled.
    for (const char* action : {"processReturn", "extendDueDate", "cancelRental", "openInvoice", "agreementAction",
                               "exportInvoicePdf"})
        EXPECT_TRUE(detail->findChild<QPushButton*>(QString::fromLatin1(action))) << action;
    // "Cancel rental" in the red its Part gives, whatever the style sheet gives text buttons.
    auto* cancel = detail->findChild<QPushButton*>(QStringLiteral("cancelRental"));
    ASSERT_TRUE(cancel);
    // Looks at the colour that is painted, so a style sheet that wins over the button's own colour
    // would show up here.
    EXPECT_TRUE(draws(cancel, QColor(0xD3, 0x2F, 0x2F)));
    EXPECT_FALSE(draws(cancel, scheme().primary)) << "the primary colour of other text buttons";
    // Paid in full at check-out: nothing to record.
    auto* recordPayment = detail->findChild<QPushButton*>(QStringLiteral("recordPayment"));
    // Payment is the exception: its button stays in place and is disabled when nothing is owed.
    ASSERT_TRUE(recordPayment);
    EXPECT_FALSE(recordPayment->isEnabled());

    click(detail, "cancelRental");
    auto* dialog = window->findChild<AppDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Cancel rental?"));
    // The confirming button has the same text as the one on the detail page, so the search stays
    // inside the dialog.
    for (QPushButton* each : dialog->findChildren<QPushButton*>()) {
        if (each->text() == QStringLiteral("Cancel rental"))
            QTest::mouseClick(each, Qt::LeftButton);
    }
    // The way back follows the write, so once the list is current the stored status can be read.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/rentals"); }));
    EXPECT_EQ(rentals().first().status, RentalStatus::cancelled);

    ASSERT_TRUE(router->push(QStringLiteral("/rentals/") + rental.id));
    settle();
    // Cancelling closed the earlier page, so its pointer must not be used again; the pushed page
    // is a new one.
    detail = shownScreen<RentalDetailScreen>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
    for (const char* action : {"processReturn", "extendDueDate", "cancelRental"})
        EXPECT_FALSE(detail->findChild<QPushButton*>(QString::fromLatin1(action))) << action;
    // A finished rental still offers its invoice as a document.
    click(detail, "exportInvoicePdf");
    ASSERT_TRUE(spinUntil([&] { return window->findChild<DocumentSheet*>() != nullptr; }));
    auto* chip = detail->findChild<StatusChip*>(QStringLiteral("rentalStatus"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->label(), QStringLiteral("Cancelled"));
}

TEST_F(RentalScreens, AReturnOffersBackOnlyTheDepositTheCustomerPaid)
{
    // Unpaid: the rental holds a deposit of 50.00 on paper, but no money has come in.
    const Rental rental = rentTent(2, false);
    auto* screen = open<RentalReturnScreen>(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return"));
    ASSERT_TRUE(screen);
    auto* refund = field<MoneyField>(screen, "depositRefund");
    // The helper text needs the loaded rental, so its arrival shows that the proposal has been
    // made too.
    ASSERT_TRUE(spinUntil([&] { return !refund->helperText().isEmpty(); }));
    // The proposal is the smaller of the deposit held and the money paid: 0.00 out of 50.00 and
    // 0.00.
    EXPECT_EQ(refund->text(), QStringLiteral("0.00"));
    EXPECT_EQ(refund->helperText(),
              QStringLiteral("Held: USD50.00 \u00b7 paid so far: USD0.00. Recorded as a refund on the invoice."));

    retype(refund, QStringLiteral("10"));
    clickInWindow(screen->findChild<QAbstractButton*>(QStringLiteral("completeReturn")));
    settle();
    // 10.00 is within the 50.00 held and above the 0.00 paid, so the second limit refuses it and
    // names its own amount.
    EXPECT_EQ(refund->error(),
              QStringLiteral("The deposit refund cannot be more than the customer has paid on this rental (USD0.00)."));
    EXPECT_EQ(rentals().first().status, RentalStatus::active);

    retype(refund, QStringLiteral("0"));
    clickInWindow(screen->findChild<QAbstractButton*>(QStringLiteral("completeReturn")));
    ASSERT_TRUE(spinUntil([&] { return snackText() == QStringLiteral("Return completed."); }));
    // The three figures are read in one visit to the database, so they describe the same moment:
    // this invoice, what Ann owes, and what is unpaid in the whole shop.
    const auto [invoice, owes, unpaid] = onDatabase([&](AppDatabase& db) {
        return std::tuple{*BillingRepository(db).byId(*rental.invoiceId), CustomerRepository(db).outstandingBalanceCents(ann.id),
                          BillingRepository(db).unpaidTotalCents()};
    });
    // Nothing was paid and nothing went back: the whole bill is owed, and every figure says so.
    EXPECT_EQ(invoice.balanceCents(), 12000);
    // Equal to the invoice because this is the one rental in the database.
    EXPECT_EQ(owes, 12000);
    EXPECT_EQ(unpaid, 12000);
}

TEST_F(RentalScreens, CancellingNamesTheRefundAndPaysItBack)
{
    // The paid round comes first, and its cancelled rental is still stored during the unpaid
    // round, so the results are looked up by id.
    for (const bool paidNow : {true, false}) {
        SCOPED_TRACE(paidNow ? "paid at check-out" : "unpaid");
        const Rental rental = rentTent(2, paidNow);
        auto* detail = open<RentalDetailScreen>(QStringLiteral("/rentals/") + rental.id);
        ASSERT_TRUE(detail);
        ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
        clickInWindow(detail->findChild<QAbstractButton*>(QStringLiteral("cancelRental")));
        settle();
        auto* message = window->findChild<QLabel*>(QStringLiteral("confirmDialogMessage"));
        ASSERT_TRUE(message);
        // The sentence about the refund appears just when there is money to give back: the 120.00
        // paid, rent and deposit together.
        EXPECT_EQ(message->text(),
                  paidNow ? QStringLiteral("Items return to Available and the invoice is marked refunded. "
                                           "USD120.00 paid on this rental is refunded. This cannot be undone.")
                          : QStringLiteral("Items return to Available and the invoice is marked refunded. "
                                           "This cannot be undone."));
        clickInWindow(window->findChild<QAbstractButton*>(QStringLiteral("confirmDialogConfirm")));
        ASSERT_TRUE(spinUntil([&] {
            const QList<Rental> all = rentals();
            // Matching the id keeps the first round's cancelled rental from ending the second
            // round's wait.
            return std::any_of(all.begin(), all.end(), [&](const Rental& each) {
                return each.id == rental.id && each.status == RentalStatus::cancelled;
            });
        }));
        const auto [invoice, payments] = onDatabase([&](AppDatabase& db) {
            const BillingRepository billing(db);
            return std::pair{*billing.byId(*rental.invoiceId), billing.paymentsFor(*rental.invoiceId)};
        });
        // In the paid round 12000 came in and 12000 went out, which leaves 0; in the unpaid round
        // it was 0 all along. The invoice counts as refunded either way.
        EXPECT_EQ(invoice.paidCents, 0);
        EXPECT_EQ(invoice.deriveStatus(), InvoiceStatus::refunded);
        // The refund is a payment of its own after the first, and the first is kept. Its amount is
        // positive, and isRefund gives the direction.
        ASSERT_EQ(payments.size(), paidNow ? 2 : 0);
        if (paidNow) {
            EXPECT_TRUE(payments.last().isRefund);
            EXPECT_EQ(payments.last().amountCents, 12000);
        }
        // A refunded invoice asks for nothing more.
        auto* after = open<RentalDetailScreen>(QStringLiteral("/rentals/") + rental.id);
        ASSERT_TRUE(after);
        ASSERT_TRUE(spinUntil([&] { return after->body()->face() == AsyncView::Face::Content; }));
        auto* record = after->findChild<QPushButton*>(QStringLiteral("recordPayment"));
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->isEnabled());
    }
}

TEST_F(RentalScreens, RecordPaymentIsOfferedForWhatIsStillOwed)
{
    for (const bool paidNow : {false, true}) {
        const Rental rental = rentTent(2, paidNow);
        auto* detail = open<RentalDetailScreen>(QStringLiteral("/rentals/") + rental.id);
        ASSERT_TRUE(detail);
        ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
        auto* record = detail->findChild<QPushButton*>(QStringLiteral("recordPayment"));
        ASSERT_TRUE(record);
        // An unpaid rental owes its 120.00 and can take a payment; a paid one owes nothing.
        EXPECT_EQ(record->isEnabled(), !paidNow);
        if (paidNow)
            continue;
        click(detail, "recordPayment");
        auto* dialog = window->findChild<AppDialog*>(QStringLiteral("recordPaymentDialog"));
        ASSERT_TRUE(dialog);
        // What is owed is read from the stored invoice and not from the page, so the amount in the
        // dialog is compared with an independent figure.
        const qint64 owed = onDatabase([id = *rental.invoiceId](AppDatabase& db) {
            return BillingRepository(db).byId(id)->balanceCents();
        });
        EXPECT_GT(owed, 0);
        // The dialog opens with the full balance filled in, so paying everything takes no typing.
        EXPECT_EQ(dialog->findChild<MoneyField*>(QStringLiteral("paymentAmount"))->cents(), owed);
        // Closed without a payment, so that it does not stand over the window in the next round.
        dialog->dismiss();
        settle();
    }
}

TEST_F(RentalScreens, AnUnknownRentalSaysSo)
{
    auto* detail = open<RentalDetailScreen>(QStringLiteral("/rentals/no-such-rental"));
    ASSERT_TRUE(detail);
    // An id without a rental is an empty result, which has its own face and is told apart from
    // loaded content.
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Empty; }));
    auto* giveBack = open<RentalReturnScreen>(QStringLiteral("/rentals/no-such-rental/return"));
    ASSERT_TRUE(giveBack);
    // The button exists on the return screen even without a rental, but stays hidden, so there is
    // nothing to press.
    EXPECT_FALSE(giveBack->findChild<QPushButton*>(QStringLiteral("completeReturn"))->isVisible());
}

} // namespace
} // namespace tallimor::test

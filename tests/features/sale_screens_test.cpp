/*
 * Drives the sale form, the sale list and the sale page with simulated clicks and typing, then
 * reads the database to confirm what was stored. Tests add the items they need, open a route and
 * act on widgets found by object name. Loading and saving can finish after the click that starts
 * them, so tests wait for a screen, a snack or a view's face before they check. Where a test only
 * needs a finished sale to look at, sell() skips the form and writes it through the repository.
 */
#include "screen_fixture.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/error_sentence.h"
#include "data/models/business_profile.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/kit/async_view.h"
#include "features/kit/paged_list_model.h"
#include "features/sales/sale_create_screen.h"
#include "features/sales/sale_detail_screen.h"
#include "features/sales/sale_list_screen.h"
#include "features/parts/customer_picker.h"
#include "features/parts/item_picker.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/busy_button.h"
#include "widgets/empty_state.h"
#include "widgets/floating_action_button.h"
#include "widgets/form_footer.h"
#include "widgets/history_row.h"
#include "widgets/item_lines_editor.h"
#include "widgets/modal_overlay.h"
#include "widgets/money_field.h"
#include "widgets/money_text.h"
#include "widgets/payment_method_field.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/summary_rows.h"
#include "widgets/switch_row.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <sqlite3.h>

namespace tallimor::test {
namespace {

// A shop with a customer and, at first, nothing to sell.
class SaleScreens : public ScreenTest {
protected:
    // The base set-up runs before anything is written, because Ann is stored in the same database
    // that the screens read.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ann = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ann Lee")); });
    }

    // Seeds the item, then writes price and category straight to its row and repeats them in the
    // returned copy. The two must agree, because sell() charges the price in the copy and does not
    // look it up again. A price of 0 gives an item that the sale form does not offer.
    InventoryItem addItem(const QString& name, qint64 salePrice, ItemStatus status = ItemStatus::available,
                          const QString& category = {})
    {
        return onDatabase([=](AppDatabase& db) {
            InventoryItem item = seedItem(db, name, status);
            db.update(QStringLiteral("inventory_items"),
                      {{QStringLiteral("sale_price_cents"), salePrice}, {QStringLiteral("category"), category}},
                      QStringLiteral("id = ?"), {item.id});
            item.salePriceCents = salePrice;
            item.category = category;
            return item;
        });
    }

    // A sale through the repository: one line of each item given, quantities in order.
    Sale sell(const QList<std::pair<InventoryItem, qint64>>& lines, bool paidNow, qint64 discount = 0,
              const QDateTime& when = Clock::now())
    {
        // The default for the sale's time is evaluated at each call, so a sale made under a fixed
        // clock is dated by that clock.
        return onDatabase([=, this](AppDatabase& db) {
            InventoryRepository inventory(db);
            BillingRepository billing(db);
            SettingsRepository settings(db);
            SaleRequest request;
            request.customerId = ann.id;
            // Each line is charged at the price held in the item passed in: three bulbs at 250
            // cents make a line of 750.
            for (const auto& [item, quantity] : lines)
                request.lines.append({item.id, item.name, quantity, item.salePriceCents});
            request.saleDate = when;
            request.discountCents = discount;
            request.paidNow = paidNow;
            return SaleRepository(db, inventory, billing, settings).create(request);
        });
    }

    // Queries the repository on each call, so a check made with this sees what was saved and not
    // what a screen still holds.
    QList<Sale> sales()
    {
        return onDatabase([](AppDatabase& db) {
            InventoryRepository inventory(db);
            BillingRepository billing(db);
            SettingsRepository settings(db);
            return SaleRepository(db, inventory, billing, settings).all();
        });
    }

    // Both dereferences need a value: the sale must carry an invoice id, and that invoice must be
    // stored. A sale gets its invoice whether it is paid at once or later, so this works for
    // either kind.
    Invoice invoiceOf(const Sale& sale)
    {
        return *onDatabase([&](AppDatabase& db) { return BillingRepository(db).byId(*sale.invoiceId); });
    }

    // An unpaid invoice gives an empty list, which is how the tests tell "paid later" from a
    // payment of some amount.
    QList<Payment> paymentsOf(const Invoice& invoice)
    {
        return onDatabase([&](AppDatabase& db) { return BillingRepository(db).paymentsFor(invoice.id); });
    }

    // Reads the filter model, the same one chooseRow() clicks through, so a title's position here
    // is the row number to pass there.
    static QStringList sheetTitles(PickerSheet* sheet)
    {
        QStringList titles;
        for (int row = 0; row < sheet->filter()->rowCount(); ++row)
            titles << sheet->filter()->index(row, 0).data(kCardTileRole).value<CardTile>().title;
        return titles;
    }

    // The row counts in the filtered list. Scrolling and processing events come first, because the
    // rectangle to click depends on the scroll position and would otherwise be out of date. The
    // click goes to the viewport, since visualRect() is given in the viewport's coordinates.
    static void chooseRow(PickerSheet* sheet, int row)
    {
        QListView* list = sheet->listView();
        const QModelIndex index = sheet->filter()->index(row, 0);
        list->scrollTo(index);
        QCoreApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        settle();
    }

    // Type and object name must both match, at any depth below the screen. Failing to find the
    // part marks the test as failed and names it, but still returns null: googletest's fatal
    // ASSERT macros cannot be used in a function that returns a value.
    template <typename W>
    static W* part(QWidget* screen, const char* name)
    {
        auto* found = screen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The label ends in the estimated total, so tests read the total from here, for example
    // USD45.00 after "Complete sale".
    static QString footerLabel(SaleCreateScreen* screen) { return part<FormFooter>(screen, "formFooter")->label(); }

    // This does not promise that a sale is stored on return. Tests that expect one go on to wait
    // for the detail page, and those that expect a refusal look for the snack.
    void pressComplete(SaleCreateScreen* screen)
    {
        QTest::mouseClick(part<FormFooter>(screen, "formFooter")->button(), Qt::LeftButton);
        settle();
    }

    // Opens the form and chooses Ann and then the item sheet's first row.
    SaleCreateScreen* openFilledForm()
    {
        // An item that can be sold must exist beforehand. If a sheet fails to open, its part of
        // the form stays empty and the helper carries on, so callers check that there is exactly
        // one line before they rely on the form.
        auto* screen = open<SaleCreateScreen>(QStringLiteral("/sales/new"));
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

    // The label–amount rows of the invoice card, top to bottom.
    static QStringList invoiceRows(QWidget* detail)
    {
        // Each row becomes one string such as "Subtotal USD52.50", so a whole card can be compared
        // in one go. Without the figures or their grid the list is empty, and the comparison fails
        // without a crash.
        QStringList rows;
        auto* figures = detail->findChild<QWidget*>(QStringLiteral("invoiceFigures"));
        auto* grid = figures ? qobject_cast<QGridLayout*>(figures->layout()) : nullptr;
        if (!grid)
            return rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
            auto* value = qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget());
            rows << label->text() + QLatin1Char(' ') + value->text();
        }
        return rows;
    }

    SaleDetailScreen* openDetail(const Sale& sale)
    {
        // The list is opened first and the sale pushed on top of it, so the page under test has
        // the list beneath it.
        auto* list = open<SaleListScreen>(QStringLiteral("/sales"));
        if (!list || !router->push(QStringLiteral("/sales/") + sale.id))
            return nullptr;
        settle();
        auto* detail = shownScreen<SaleDetailScreen>();
        EXPECT_TRUE(detail);
        // The page fills in after it appears. Waiting for the Content face keeps callers from
        // looking up labels and rows that are not there yet.
        if (detail)
            EXPECT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
        return detail;
    }

    // Stored by SetUp. As the one customer she is row 0 of the customer sheet, and sell() bills
    // her.
    Customer ann;
};

TEST_F(SaleScreens, CompletingWithoutCustomerOrItemsSaysWhatIsMissing)
{
    // With a sellable item in stock, the later complaint about items can only mean that none was
    // added to the form.
    addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    auto* screen = open<SaleCreateScreen>(QStringLiteral("/sales/new"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(part<QLabel>(screen, "customerText")->text(), QStringLiteral("No customer selected"));
    EXPECT_EQ(part<QPushButton>(screen, "chooseCustomer")->text(), QStringLiteral("Choose"));
    EXPECT_EQ(footerLabel(screen), QStringLiteral("Complete sale \u2022 USD0.00"));

    // Customer and items are both absent here, yet only the customer is asked for: the checks run
    // in that order and stop at the first one that fails.
    pressComplete(screen);
    EXPECT_EQ(snackText(), QStringLiteral("Choose a customer."));
    click(screen, "chooseCustomer");
    auto* customers = waitForOpenSheet<CustomerPicker>();
    ASSERT_TRUE(customers);
    chooseRow(customers, 0);
    EXPECT_EQ(part<QLabel>(screen, "customerText")->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(part<QPushButton>(screen, "chooseCustomer")->text(), QStringLiteral("Change"));

    pressComplete(screen);
    EXPECT_EQ(snackText(), QStringLiteral("Add at least one item."));
    // A refused press must leave nothing behind: no stored sale, and the same form still in front.
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(shownScreen<SaleCreateScreen>(), screen);
}

TEST_F(SaleScreens, AddOffersEachSellableItemOnceUntilNoneAreLeft)
{
    // Camera and Lamp qualify, since both have a price and are either for sale or merely
    // available. The free sample drops out for its price of 0 and the radio because it is already
    // sold.
    addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    addItem(QStringLiteral("Lamp"), 2000);
    addItem(QStringLiteral("Free sample"), 0, ItemStatus::forSale);
    addItem(QStringLiteral("Radio"), 3000, ItemStatus::sold);
    auto* screen = open<SaleCreateScreen>(QStringLiteral("/sales/new"));
    ASSERT_TRUE(screen);

    click(screen, "addItem");
    auto* sheet = waitForOpenSheet<ItemPicker>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("pickerTitle"))->text(), QStringLiteral("Add item to sale"));
    EXPECT_EQ(sheetTitles(sheet), (QStringList{"Camera", "Lamp"}));
    EXPECT_EQ(sheet->filter()->index(0, 0).data(kCardTileRole).value<CardTile>().subtitle,
              QStringLiteral("For sale \u2022 USD45.00"));
    chooseRow(sheet, 0);
    ASSERT_EQ(screen->lines().lines().size(), 1);
    EXPECT_EQ(screen->lines().lines()[0].unitCents, 4500);

    click(screen, "addItem");
    sheet = waitForOpenSheet<ItemPicker>();
    ASSERT_TRUE(sheet);
    // The camera is on a line by now, so it is no longer offered. More of it is sold by raising
    // that line's quantity.
    EXPECT_EQ(sheetTitles(sheet), QStringList{"Lamp"});
    chooseRow(sheet, 0);
    ASSERT_EQ(screen->lines().lines().size(), 2);

    // Both sellable items are used up, so this press must bring a snack in place of a sheet.
    click(screen, "addItem");
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("No sellable items. Set a sale price on an item first."));
    // A sheet might still be opened by an event waiting in the queue, so the queue is run before
    // looking. The loop checks visibility, not existence, because the two sheets closed earlier
    // may not have been deleted yet.
    ASSERT_TRUE(runQueuedEvents());
    for (ItemPicker* each : window->findChildren<ItemPicker*>())
        EXPECT_FALSE(each->isVisible());
    EXPECT_EQ(screen->lines().lines().size(), 2);
}

TEST_F(SaleScreens, QuantitiesAndTheDiscountDriveTheEstimatedTotal)
{
    addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    auto* screen = openFilledForm();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->lines().lines().size(), 1);
    auto* editor = part<ItemLinesEditor>(screen, "itemLines");
    QWidget* row = editor->row(0);
    ASSERT_TRUE(row);
    // Looks the button up again at each use, so the check reads the button that the row has at
    // that moment.
    const auto decrease = [&] { return row->findChild<QAbstractButton*>(QStringLiteral("decreaseQuantity")); };
    EXPECT_FALSE(decrease()->isEnabled()) << "a line never goes below 1";
    EXPECT_EQ(row->findChild<MoneyText*>(QStringLiteral("lineAmount"))->cents(), 4500);
    EXPECT_EQ(footerLabel(screen), QStringLiteral("Complete sale \u2022 USD45.00"));

    // Two presses take the line from 1 to 3, so its amount is 3 x 4500 = 13500 cents. The decrease
    // that follows leaves 2, which makes 9000 the base for all the discounts below.
    click(screen, "increaseQuantity");
    click(screen, "increaseQuantity");
    EXPECT_TRUE(decrease()->isEnabled());
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("lineQuantity"))->text(), QStringLiteral("3"));
    EXPECT_EQ(row->findChild<MoneyText*>(QStringLiteral("lineAmount"))->cents(), 13500);
    click(screen, "decreaseQuantity");
    EXPECT_EQ(screen->lines().lines()[0].quantity, 2);

    struct Case {
        const char* discount;
        const char* label;
    };
    // Worked from 9000 cents: "10" takes off 1000 and leaves USD80.00, "90" takes off everything,
    // and "250.5" is 25050 cents, which stops at zero.
    const Case cases[] = {
        {"10", "Complete sale \u2022 USD80.00"},
        {"90", "Complete sale \u2022 USD0.00"},
        {"250.5", "Complete sale \u2022 USD0.00"}, // more than the lines: nothing, never below
        {"ten", "Complete sale \u2022 USD90.00"},  // unreadable: no discount
        {"", "Complete sale \u2022 USD90.00"},
    };
    auto* discount = part<MoneyField>(screen, "discount");
    EXPECT_EQ(discount->text(), QStringLiteral("0"));
    for (const Case& c : cases) {
        retype(discount, QString::fromUtf8(c.discount));
        EXPECT_EQ(footerLabel(screen), QString::fromUtf8(c.label)) << c.discount;
        // The total is shown twice, in the summary and in the footer. Comparing the two strings
        // catches one being refreshed without the other.
        EXPECT_EQ(part<SummaryRows>(screen, "summary")->amountText(0), footerLabel(screen).section(QStringLiteral("\u2022 "), 1))
            << c.discount;
    }

    // Removing the last line has to bring back the hint for an empty list and reset the total as
    // well.
    click(screen, "removeLine");
    EXPECT_TRUE(screen->lines().isEmpty());
    EXPECT_TRUE(part<QLabel>(screen, "itemLinesEmpty")->isVisible());
    EXPECT_EQ(footerLabel(screen), QStringLiteral("Complete sale \u2022 USD0.00"));
}

TEST_F(SaleScreens, ADiscountThatDoesNotReadIsRefusedAndNothingSold)
{
    using namespace typed;
    addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    auto* screen = openFilledForm();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->lines().lines().size(), 1);
    // The running total treats unreadable text as no discount, but completing is stricter: the
    // same kind of text is refused with a message. Otherwise a mistyped discount would be dropped
    // silently and the customer charged in full.
    QList<FieldRefusal> cases;
    for (const QString& text : {kLetters, kExponent, kThreeDecimals})
        cases.append({"discount", text, kAmountMessage});
    cases.append({"discount", kTwentyFiveDigits, kTooLarge});
    QWidget* complete = part<FormFooter>(screen, "formFooter")->button();
    // The last argument is a check that no sale has been stored. The wrapping macro ends this test
    // if a fatal failure happens inside the helper, which would otherwise return here and let the
    // steps below run on a form in an unknown state.
    ASSERT_NO_FATAL_FAILURE(expectRefusals(screen, complete, cases, [&] { return sales().isEmpty(); }));

    // "-0" is no discount at all.
    typeInto(part<FormField>(screen, "discount"), kMinusZero);
    clickInWindow(complete);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<SaleDetailScreen>() != nullptr; }));
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(invoiceOf(sales().first()).discountCents, 0);
}

// Paid now on (by card) and off: the sale, its invoice and its payment as stored, then the
// new sale's page in place of the form.
TEST_F(SaleScreens, CompletingStoresTheSaleDatedWhenTheFormOpenedAndLandsOnIt)
{
    struct Case {
        const char* name;
        bool paidNow;
        InvoiceStatus status;
    };
    const Case cases[] = {{"paid now by card", true, InvoiceStatus::paid}, {"paid later", false, InvoiceStatus::sent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one database, and a sold item leaves the picker, so each case brings a
        // camera of its own.
        addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
        const QDateTime opened = localTime(2025, 6, 2, 14, 30);
        // Held in an optional so that the time can be moved on halfway through the case.
        std::optional<ScopedFixedClock> clock(opened);
        auto* screen = openFilledForm();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->lines().lines().size(), 1);
        click(screen, "increaseQuantity");
        retype(part<MoneyField>(screen, "discount"), QStringLiteral("5"));
        // The form starts with payment on and set to cash. Card is chosen below so that the stored
        // method has to come from the field and cannot pass by being the default.
        auto* method = part<PaymentMethodField>(screen, "paymentMethod");
        EXPECT_FALSE(method->isHidden());
        EXPECT_EQ(method->method(), PaymentMethod::cash);
        if (c.paidNow) {
            QComboBox* box = method->comboBox();
            ASSERT_TRUE(box);
            box->setCurrentIndex(1);
            EXPECT_EQ(method->method(), PaymentMethod::card);
        } else {
            // Switching off immediate payment hides the method, as there is then no payment for it
            // to describe.
            QTest::mouseClick(part<SwitchRow>(screen, "paidNow"), Qt::LeftButton);
            EXPECT_TRUE(method->isHidden());
        }
        // emplace() destroys the first clock before it builds the second, so the two never
        // overlap. The sale must still carry 14:30, when the form was opened, and not 15:30, when
        // it was completed.
        clock.emplace(opened.addSecs(3600)); // completed an hour later
        // The first case's sale is still stored during the second, so the new one is found by
        // leaving out the ids known before the press.
        QSet<QString> before;
        for (const Sale& each : sales())
            before << each.id;
        pressComplete(screen);
        ASSERT_TRUE(spinUntil([&] { return shownScreen<SaleDetailScreen>() != nullptr; }));

        QList<Sale> added = sales();
        added.removeIf([&](const Sale& each) { return before.contains(each.id); });
        ASSERT_EQ(added.size(), 1);
        const Sale sale = added.first();
        EXPECT_EQ(sale.saleDate, opened);
        EXPECT_EQ(sale.customerId, ann.id);
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/sales/") + sale.id);
        const Invoice invoice = invoiceOf(sale);
        // Two cameras at 4500 make 9000. The discount of "5" is 500 cents, so a payment made at
        // once is 8500.
        EXPECT_EQ(invoice.subtotalCents, 9000);
        EXPECT_EQ(invoice.discountCents, 500);
        EXPECT_EQ(invoice.status, c.status);
        const QList<Payment> payments = paymentsOf(invoice);
        if (c.paidNow) {
            ASSERT_EQ(payments.size(), 1);
            EXPECT_EQ(payments[0].amountCents, 8500);
            EXPECT_EQ(payments[0].method, PaymentMethod::card);
        } else {
            EXPECT_TRUE(payments.isEmpty());
        }
        // The form is not beneath the sale: back leads to the list.
        EXPECT_TRUE(router->pop());
        settle();
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/sales"));
    }
}

TEST_F(SaleScreens, AFailedSaleKeepsTheFormAndUsesUpOnlyAnInvoiceNumber)
{
    addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    auto* screen = openFilledForm();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->lines().lines().size(), 1);
    retype(part<MoneyField>(screen, "discount"), QStringLiteral("5"));
    // The trigger makes the insert into sale_items fail partway through completing a sale, after
    // the form's own checks have passed.
    onDatabase([](AppDatabase& db) {
        db.execute(QStringLiteral("CREATE TRIGGER refuse_sale_lines BEFORE INSERT ON sale_items "
                                  "BEGIN SELECT RAISE(ABORT, 'the till is closed'); END"));
    });
    // Read before the press, because the attempt itself moves the number on even though it fails.
    const qint64 nextNumber = onDatabase([](AppDatabase& db) { return SettingsRepository(db).get().nextInvoiceNumber; });

    pressComplete(screen);
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    // The user sees the sentence for the error code. The trigger's own text, "the till is closed",
    // does not reach the screen.
    EXPECT_EQ(snackText(), databaseErrorSentence(SQLITE_CONSTRAINT_TRIGGER));
    EXPECT_EQ(shownScreen<SaleCreateScreen>(), screen);
    auto* button = part<FormFooter>(screen, "formFooter")->button();
    // A button left busy or disabled would block the second attempt below, so both states are
    // checked along with the customer, line and discount that were entered.
    EXPECT_FALSE(button->isBusy());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(screen->customer()->id, ann.id);
    EXPECT_EQ(screen->lines().lines().size(), 1);
    EXPECT_EQ(part<MoneyField>(screen, "discount")->text(), QStringLiteral("5"));
    // The failure comes at the sale's lines, but the sale is all or nothing: a row left in one of
    // these tables would be a sale without lines or an invoice without a sale.
    for (const char* table : {"sales", "sale_items", "invoices", "invoice_lines", "payments"})
        EXPECT_EQ(onDatabase([table](AppDatabase& db) { return countRows(db, QString::fromLatin1(table)); }), 0) << table;
    // The invoice number is not given back, so the series has a gap. If the next number was 7, the
    // failed attempt uses up 7 and the retry below is stored as INV-8.
    EXPECT_EQ(onDatabase([](AppDatabase& db) { return SettingsRepository(db).get().nextInvoiceNumber; }),
              nextNumber + 1);

    // The same form goes through once the fault is gone.
    onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("DROP TRIGGER refuse_sale_lines")); });
    pressComplete(screen);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<SaleDetailScreen>() != nullptr; }));
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(invoiceOf(sales().first()).number, QStringLiteral("INV-") + QString::number(nextNumber + 1));
}

TEST_F(SaleScreens, EachTabSaysWhatFillsItWhileEmpty)
{
    auto* list = open<SaleListScreen>(QStringLiteral("/sales"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->appBar()->title(), QStringLiteral("Sales"));
    EXPECT_EQ(list->tabBar()->tabText(0), QStringLiteral("For sale"));
    EXPECT_EQ(list->tabBar()->tabText(1), QStringLiteral("Completed"));
    const struct {
        int tab;
        const char* title;
        const char* message;
    } cases[] = {
        {0, "Nothing listed for sale", "Set an item's status to \"For sale\" to list it here."},
        {1, "No sales yet", ""},
    };
    for (const auto& c : cases) {
        list->tabBar()->setCurrentIndex(c.tab);
        // Each tab loads its own list, so the title and message are read only once the view shows
        // its Empty face.
        ASSERT_TRUE(spinUntil([&] { return list->body()->face() == AsyncView::Face::Empty; })) << c.tab;
        EXPECT_EQ(list->body()->emptyState()->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(list->body()->emptyState()->message(), QString::fromUtf8(c.message));
    }
}

TEST_F(SaleScreens, TabsListTheItemsForSaleAndEverySaleAsItsOwnCard)
{
    // The lamp has a price but is not marked for sale, so it belongs on neither list until it is
    // sold. The camera stays unsold throughout and gives the first tab its one card.
    const InventoryItem camera = addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale, QStringLiteral("Photo"));
    const InventoryItem lamp = addItem(QStringLiteral("Lamp"), 2000, ItemStatus::available);
    const InventoryItem tripod = addItem(QStringLiteral("Tripod"), 1500, ItemStatus::forSale);
    const Sale morning = sell({{lamp, 1}}, true, 0, localTime(2025, 6, 2, 9, 0));
    // Left unpaid on purpose: its card must read "Completed" just like the paid one, because that
    // word describes the sale and not the payment.
    const Sale afternoon = sell({{tripod, 1}}, false, 0, localTime(2025, 6, 2, 15, 0));

    auto* list = open<SaleListScreen>(QStringLiteral("/sales"));
    ASSERT_TRUE(list);
    // Switching tabs starts a new load, so the rows are read only when the model is ready and no
    // fetch is under way. Reading sooner could return the previous tab's cards or only some of the
    // new ones.
    const auto tiles = [&] {
        EXPECT_TRUE(spinUntil([&] {
            return list->model()->status() == PagedListModelBase::Status::Ready && !list->model()->isFetching();
        }));
        QList<CardTile> shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << list->model()->index(row).data(kCardTileRole).value<CardTile>();
        return shown;
    };
    // The tripod is sold now: only the camera is still listed.
    QList<CardTile> forSale = tiles();
    ASSERT_EQ(forSale.size(), 1);
    EXPECT_EQ(forSale[0].id, camera.id);
    EXPECT_EQ(forSale[0].title, QStringLiteral("Camera"));
    EXPECT_EQ(forSale[0].subtitle, QStringLiteral("Photo"));
    EXPECT_EQ(forSale[0].amount, QStringLiteral("USD45.00"));

    list->tabBar()->setCurrentIndex(SaleListScreen::Completed);
    const QList<CardTile> completed = tiles();
    // Both sales fall on the same day and so have the same title. Only their ids show that the
    // afternoon sale comes before the morning one.
    ASSERT_EQ(completed.size(), 2);
    EXPECT_EQ(completed[0].id, afternoon.id) << "newest first";
    EXPECT_EQ(completed[1].id, morning.id);
    for (const CardTile& tile : completed) {
        EXPECT_EQ(tile.title, QStringLiteral("Jun 2, 2025"));
        EXPECT_EQ(tile.subtitle, QStringLiteral("Completed"));
        EXPECT_EQ(tile.leadingIcon, QStringLiteral("sell"));
        EXPECT_EQ(tile.trailing, CardTile::Trailing::Chevron);
    }

    // A card opens its sale; on the other tab, its item.
    QListView* view = list->listView();
    // Row 1 is the morning sale. Clicking the second card proves that the card's own id is used,
    // which a click on the first could not tell from always opening the newest.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list->model()->index(1)).center());
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/sales/") + morning.id);
    ASSERT_TRUE(router->pop());
    settle();
    list->tabBar()->setCurrentIndex(SaleListScreen::ForSale);
    // Besides counting, tiles() waits for the reloaded list, so the click below lands on the
    // camera and not on a sale that is still shown.
    ASSERT_EQ(tiles().size(), 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list->model()->index(0)).center());
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory/") + camera.id);

    ASSERT_TRUE(router->go(QStringLiteral("/sales")));
    settle();
    // The screen is looked up again after go(), because the earlier pointer belongs to the page
    // opened at the start and that page may have been replaced.
    list = shownScreen<SaleListScreen>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->floatingButton()->text(), QStringLiteral("Record sale"));
    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/sales/new"));
}

// The invoice card counts out only what the invoice holds, and offers a payment only while
// something is owed.
TEST_F(SaleScreens, DetailShowsTheItemsAndTheInvoiceAsItStands)
{
    const InventoryItem camera = addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    const InventoryItem bulb = addItem(QStringLiteral("Bulb"), 250);
    struct Case {
        const char* name;
        bool paidNow;
        qint64 discount;
        qint64 taxRateBps;
        int viewedOnDay; // of June 2025; sold on the 2nd, due that day
        QStringList rows;
        const char* chip;
    };
    // One camera and three bulbs come to 4500 + 750 = 5250. In the second case 250 comes off first
    // and the tax is 10% of the remaining 5000, so the total is 5500. Discount and Tax have rows
    // only when they are not zero, while Paid is shown even at USD0.00.
    const Case cases[] = {
        {"paid at the till", true, 0, 0, 2,
         {"Subtotal USD52.50", "Total USD52.50", "Paid USD52.50", "Balance USD0.00"}, "Paid"},
        {"owed, with discount and tax", false, 250, 1000, 2,
         {"Subtotal USD52.50", "Discount -USD2.50", "Tax USD5.00", "Total USD55.00", "Paid USD0.00",
          "Balance USD55.00"},
         "Sent"},
        // Stored as sent: the chip shows what the invoice has become since.
        {"owed past its day", false, 0, 0, 5,
         {"Subtotal USD52.50", "Total USD52.50", "Paid USD0.00", "Balance USD52.50"}, "Overdue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedFixedClock clock(localTime(2025, 6, c.viewedOnDay, 12, 0));
        // The rate must be saved before the sale is made, as the invoice is worked out when it is
        // created. Setting it in each case also keeps the 10% of the second from carrying over
        // into the third.
        onDatabase([&](AppDatabase& db) {
            SettingsRepository settings(db);
            BusinessProfile profile = settings.get();
            profile.taxRateBps = c.taxRateBps;
            settings.save(profile);
        });
        // Sold again for each case: the same stock back on the shelf.
        onDatabase([&](AppDatabase& db) {
            db.update(QStringLiteral("inventory_items"), {{QStringLiteral("status"), QStringLiteral("available")}},
                      QStringLiteral("id IN (?, ?)"), {camera.id, bulb.id});
        });
        // The sale is dated the 2nd whatever day it is viewed on. In the last case the clock
        // stands at the 5th, three days past due, which is what turns the chip to "Overdue".
        const Sale sale = sell({{camera, 1}, {bulb, 3}}, c.paidNow, c.discount, localTime(2025, 6, 2, 9, 0));
        const Invoice invoice = invoiceOf(sale);
        auto* detail = openDetail(sale);
        ASSERT_TRUE(detail);

        EXPECT_EQ(part<QLabel>(detail, "customerName")->text(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(part<QLabel>(detail, "saleDate")->text(), QStringLiteral("Mon, Jun 2, 2025"));
        const QList<HistoryRow*> lines = detail->findChildren<HistoryRow*>(QStringLiteral("saleLine"));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0]->title(), QStringLiteral("Camera"));
        EXPECT_EQ(lines[0]->subtitle(), QStringLiteral("Qty 1"));
        EXPECT_EQ(lines[1]->subtitle(), QStringLiteral("Qty 3"));
        // The row shows the amount of the whole line, 3 x 250, and not the price of one bulb.
        EXPECT_EQ(lines[1]->findChild<MoneyText*>()->cents(), 750);

        auto* card = part<SectionCard>(detail, "invoiceSection");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->title(), QStringLiteral("Invoice ") + invoice.number);
        EXPECT_EQ(part<StatusChip>(card, "invoiceStatus")->label(), QString::fromUtf8(c.chip));
        EXPECT_EQ(invoiceRows(detail), c.rows);
        auto* openInvoice = part<QPushButton>(card, "openInvoice");
        auto* recordPayment = part<QPushButton>(card, "recordPayment");
        EXPECT_EQ(openInvoice->width(), recordPayment->width());
        // With nothing left to pay the button stays visible but disabled, so the card keeps its
        // two buttons of equal width.
        EXPECT_EQ(recordPayment->isEnabled(), !c.paidNow);
        EXPECT_FALSE(detail->findChild<SectionCard*>(QStringLiteral("notesSection")));
        // The dialog must offer the whole balance as its amount. It is then cancelled, so no
        // payment is recorded and the page beneath can take the next click.
        if (!c.paidNow) {
            QTest::mouseClick(recordPayment, Qt::LeftButton);
            settle();
            auto* dialog = window->findChild<AppDialog*>(QStringLiteral("recordPaymentDialog"));
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->findChild<MoneyField*>(QStringLiteral("paymentAmount"))->text(),
                      Money::plain(invoice.balanceCents()));
            // Makes sure that the amounts compared above are not both zero.
            EXPECT_GT(invoice.balanceCents(), 0);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("paymentCancel")), Qt::LeftButton);
            settle();
        }
        // The second row is clicked, so that opening the bulb shows each row leads to its own
        // item.
        QTest::mouseClick(lines[1], Qt::LeftButton);
        settle();
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory/") + bulb.id);
    }
}

// In a window taller than the page, the one-row items card, the invoice card and the notes
// keep to their content with the spare height below them; the invoice's amounts end on one
// right edge whatever their widths.
TEST_F(SaleScreens, DetailCardsHugTheirContentAndTheInvoiceAmountsEndInOneColumn)
{
    // The window is made larger than the page needs, because only spare height can show a card
    // stretching beyond its content.
    window->resize(1920, 1080);
    settle();
    // A large price puts a long amount above short ones, and the discount of 250 adds a row of yet
    // another width.
    const InventoryItem camera = addItem(QStringLiteral("Camera"), 1234500, ItemStatus::forSale);
    const Sale sale = sell({{camera, 1}}, false, 250);
    // Notes are written straight to the row, since sell() does not set any, and the page is opened
    // afterwards so that it loads them.
    onDatabase([&](AppDatabase& db) {
        db.update(QStringLiteral("sales"), {{QStringLiteral("notes"), QStringLiteral("Gift wrapped")}},
                  QStringLiteral("id = ?"), {sale.id});
    });
    auto* detail = openDetail(sale);
    ASSERT_TRUE(detail);
    settle();
    ASSERT_TRUE(part<SectionCard>(detail, "notesSection"));
    expectCardsHugTheirContent(detail);

    auto* figures = detail->findChild<QWidget*>(QStringLiteral("invoiceFigures"));
    auto* grid = figures ? qobject_cast<QGridLayout*>(figures->layout()) : nullptr;
    ASSERT_TRUE(grid);
    // Subtotal, Discount, Total, Paid, Balance at least: their widths differ ("USD0.00" under
    // "USD12,345.00").
    ASSERT_GE(grid->rowCount(), 5);
    // The first row sets the edge that the others must meet. All edges are measured within the
    // same page, so they can be compared even if the labels have different parents.
    const int edge = rightEdgeIn(grid->itemAtPosition(0, 1)->widget(), detail);
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QWidget* value = grid->itemAtPosition(row, 1)->widget();
        EXPECT_EQ(rightEdgeIn(value, detail), edge) << qobject_cast<const QLabel*>(value)->text().toStdString();
    }
}

TEST_F(SaleScreens, NotesShowWhenASaleHasThemAndAnUnknownSaleSaysSo)
{
    const InventoryItem camera = addItem(QStringLiteral("Camera"), 4500, ItemStatus::forSale);
    const Sale sale = sell({{camera, 1}}, true);
    // The notes card exists only for a sale with notes, so the row is changed before the page is
    // opened.
    onDatabase([&](AppDatabase& db) {
        db.update(QStringLiteral("sales"), {{QStringLiteral("notes"), QStringLiteral("Gift wrapped")}},
                  QStringLiteral("id = ?"), {sale.id});
    });
    auto* detail = openDetail(sale);
    ASSERT_TRUE(detail);
    auto* notes = part<SectionCard>(detail, "notesSection");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->title(), QStringLiteral("Notes"));
    EXPECT_EQ(part<QLabel>(notes, "saleNotes")->text(), QStringLiteral("Gift wrapped"));

    // Opened directly and not through openDetail(), which waits for content that an unknown id
    // never gets. The page itself still opens and reports the problem in its empty state.
    auto* unknown = open<SaleDetailScreen>(QStringLiteral("/sales/no-such-sale"));
    ASSERT_TRUE(unknown);
    ASSERT_TRUE(spinUntil([&] { return unknown->body()->face() == AsyncView::Face::Empty; }));
    EXPECT_EQ(unknown->body()->emptyState()->title(), QStringLiteral("Sale not found"));
}

} // namespace
} // namespace tallimor::test

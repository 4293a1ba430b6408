// The counter by keyboard: Tab in reading order through every form, Enter and Ctrl+Enter,
// the date picker's keys, the focus ring, and forms that ask before they are left.
#include "screen_fixture.h"

#include "core/clock.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/transaction.h"
#include "features/kit/async_view.h"
#include "features/customers/customer_edit_screen.h"
#include "features/invoices/invoice_detail_screen.h"
#include "features/invoices/invoice_list_screen.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/rentals/rental_list_screen.h"
#include "features/rentals/rental_return_screen.h"
#include "features/sales/sale_create_screen.h"
#include "features/parts/picker_sheet.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/chip.h"
#include "widgets/date_field.h"
#include "widgets/date_picker.h"
#include "widgets/focus_ring.h"
#include "widgets/form_footer.h"
#include "widgets/busy_button.h"
#include "widgets/modal_overlay.h"
#include "widgets/money_field.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace tallimor::test {
namespace {

// Drives the screens with key presses sent to whichever widget has the focus, and then checks
// where the focus went, what was saved and what is drawn. The fixture seeds one customer and one
// item for each test; its helpers tab to a control, press a key, and find the picker sheet or
// dialog that opens. Most tests build on these steps: open a form, fill it by keyboard, then read
// the router, the database or the focused widget. The two colour functions turn pixels of a
// grabbed picture into contrast ratios for the tests of disabled days and of the focus ring.
double luminance(const QColor& color)
{
    // Undoes the sRGB curve for a channel from 0 to 1, with a straight line near black and a power
    // above it: 0.5 comes out as about 0.214.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The WCAG ratio, the same whichever colour comes first. It runs from 1 for equal colours to 21
// for black on white, 1.05 / 0.05; the added 0.05 also keeps the division away from zero.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Keyboard : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ann = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ann Lee")); });
        tent = onDatabase([](AppDatabase& db) {
            InventoryItem item = seedItem(db, QStringLiteral("Tent"));
            db.update(QStringLiteral("inventory_items"),
                      // Three of them, so that the check-out's plus button, which stops at the
                      // units in the shop, is a control too.
                      {{QStringLiteral("rental_rate_cents"), 2500}, {QStringLiteral("sale_price_cents"), 9900},
                       {QStringLiteral("quantity"), 3}},
                      QStringLiteral("id = ?"), {item.id});
            // The update changes the row and not this copy, so the quantity is carried over by
            // hand. The rate and the price in `tent` stay as seedItem() returned them.
            item.quantity = 3;
            return item;
        });
    }

    // Sends the key to the focused widget, as a real keyboard would, so a test also fails when the
    // focus was lost. Pending events are settled before it returns, and the next press sees the
    // new focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "nothing has the focus";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        settle();
    }

    // Presses Tab until `target` has the focus; false when it is never reached.
    bool tabTo(QWidget* target, int most = 80)
    {
        if (!target)
            return false;
        // The focus is looked at before each Tab, so a target that already has it needs no press;
        // the limit ends the search when the target is not in the round.
        for (int i = 0; i < most; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // A widget that passes its focus on to a proxy counts as reached when the proxy has
            // it.
            if (focus && (focus == target || target->focusProxy() == focus))
                return true;
            // With no focus anywhere the Tab goes to the window, which starts the round.
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Tab);
            settle();
        }
        return false;
    }

    // The focus from `start` round once with Tab.
    static QList<QWidget*> tabRound(QWidget* start)
    {
        start->setFocus(Qt::TabFocusReason);
        // Recorded from the application and not from `start`, since a focus proxy may have taken
        // the focus in its place.
        QList<QWidget*> visited{QApplication::focusWidget()};
        // The limit is for a round that never comes back to its first widget, which would
        // otherwise loop forever.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == visited.first())
                break;
            visited << QApplication::focusWidget();
        }
        return visited;
    }

    // The sheet open now, once its rows are in.
    PickerSheet* openSheet()
    {
        PickerSheet* found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (PickerSheet* sheet : window->findChildren<PickerSheet*>()) {
                const ModalOverlay* overlay = ModalOverlay::enclosing(sheet);
                // A closed sheet can still be a child of the window for a while, so its overlay
                // must be unfinished. At least one row is required because callers go on to choose
                // the first.
                if (overlay && !overlay->isFinished() && sheet->isVisible() && sheet->filter()->rowCount() > 0)
                    found = sheet;
            }
            return found != nullptr;
        }));
        return found;
    }

    // Looks once without waiting, for checks that a dialog has closed; openDialog() is the one
    // that waits. Finished dialogs still found in the window are passed over.
    AppDialog* shownDialog(const QString& name) const
    {
        AppDialog* found = nullptr;
        for (AppDialog* dialog : window->findChildren<AppDialog*>(name))
            found = dialog->isFinished() ? found : dialog;
        return found;
    }

    AppDialog* openDialog(const QString& name = {})
    {
        AppDialog* found = nullptr;
        // The result of the wait is not reported here: the caller gets null when no dialog came
        // and has to assert on it.
        spinUntil([&] {
            for (AppDialog* dialog : window->findChildren<AppDialog*>(name))
                found = dialog->isFinished() ? found : dialog;
            return found != nullptr;
        });
        return found;
    }

    // Chooses the first row of the sheet `opener` opens, by keyboard.
    void chooseFirst(QAbstractButton* opener)
    {
        ASSERT_TRUE(tabTo(opener));
        press(Qt::Key_Return);
        PickerSheet* sheet = openSheet();
        ASSERT_TRUE(sheet);
        // Down goes straight to the search field and Return to the list, whatever has the focus,
        // so this step covers choosing and not how the focus moves inside the sheet.
        QTest::keyClick(sheet->searchField(), Qt::Key_Down);
        QTest::keyClick(sheet->listView(), Qt::Key_Return);
        settle();
    }

    template <typename W = QWidget>
    static W* part(QWidget* in, const char* name)
    {
        return in->findChild<W*>(QString::fromLatin1(name));
    }

    // The inner widget that takes the typing. The field itself must exist, as its pointer is used
    // unchecked.
    static QWidget* input(QWidget* in, const char* field) { return part<FormField>(in, field)->input(); }

    Rental rentTent()
    {
        return onDatabase([this](AppDatabase& db) {
            InventoryRepository inventory(db);
            BillingRepository billing(db);
            SettingsRepository settings(db);
            CheckoutRequest request;
            request.customerId = ann.id;
            request.lines = {{tent.id, tent.name, 1, 2500, RateUnit::day}};
            // Yesterday to two days from now is three days, which matches the three units below at
            // a daily rate.
            request.startDate = Clock::now().addDays(-1);
            request.dueDate = Clock::now().addDays(2);
            request.units = 3;
            return RentalRepository(db, inventory, billing, settings).checkout(request);
        });
    }

    // A negative `dueInDays` gives an invoice already past due: -3 was due three days ago, still
    // well after its issue date 30 days back.
    Invoice invoiceDue(const QString& number, int dueInDays)
    {
        return onDatabase([=, this](AppDatabase& db) {
            BillingRepository::NewInvoice request;
            request.customerId = ann.id;
            request.number = number;
            request.issueDate = Clock::now().addDays(-30);
            request.dueDate = Clock::now().addDays(dueInDays);
            request.lines = {{QStringLiteral("Tent"), 1, 5000, QStringLiteral("fee")}};
            request.source = InvoiceSource::sale;
            Transaction txn(db);
            const Invoice made = BillingRepository(db).createInvoice(request, txn);
            // The invoice is written within the transaction, so it is committed before the call
            // hands it back and a screen reads it.
            txn.commit();
            return made;
        });
    }

    // Reads from the database and not from the page, so a test sees what was really saved.
    QList<Payment> payments(const QString& invoiceId)
    {
        return onDatabase([invoiceId](AppDatabase& db) { return BillingRepository(db).paymentsFor(invoiceId); });
    }

    InvoiceDetailScreen* openInvoice(const QString& id)
    {
        // Null when the screen did not open; callers check it, because a function that returns a
        // value cannot use the ASSERT macros.
        auto* detail = open<InvoiceDetailScreen>(QStringLiteral("/invoices/") + id);
        // The invoice and its payments are two reads: the page is whole once both are in.
        EXPECT_TRUE(detail && spinUntil([&] {
                        return detail->body()->face() == AsyncView::Face::Content
                            && detail->findChild<QPushButton*>(QStringLiteral("recordPayment"));
                    }));
        drain();
        return detail;
    }

    RentalCheckoutScreen* filledCheckout()
    {
        auto* screen = open<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"));
        if (!screen)
            return nullptr;
        // The customer and the item are chosen through the picker sheets by keyboard, so each use
        // of this helper exercises that path too.
        chooseFirst(part<QPushButton>(screen, "chooseCustomer"));
        chooseFirst(part<QPushButton>(screen, "addItem"));
        return screen;
    }

    Customer ann;
    InventoryItem tent;
};

TEST_F(Keyboard, TabGoesThroughEveryControlOfEachFormInReadingOrder)
{
    // One table row per form: how to reach it and which controls to expect. The controls can be
    // looked up only after the form is open, hence two functions.
    struct Form {
        const char* name;
        std::function<QWidget*()> open;                           // the form's root
        std::function<QList<QWidget*>(QWidget* root)> expected;  // its controls, in reading order
    };
    const auto toggle = [](QWidget* root, const char* row) -> QWidget* { return part<SwitchRow>(root, row)->toggle(); };
    const auto lineButtons = [](QWidget* root) {
        return QList<QWidget*>{part(root, "decreaseQuantity"), part(root, "increaseQuantity"), part(root, "removeLine")};
    };
    const Form forms[] = {
        {"check-out",
         [&]() -> QWidget* {
             RentalCheckoutScreen* screen = filledCheckout();
             // Two of the tent: the minus button is a control too.
             if (screen)
                 part<QToolButton>(screen, "increaseQuantity")->click();
             return screen;
         },
         [&](QWidget* root) {
             return QList<QWidget*>{part(root, "chooseCustomer"), part(root, "addItem")} + lineButtons(root)
                 + QList<QWidget*>{part<DateField>(root, "startDate")->button(), part<DateField>(root, "dueDate")->button(),
                                   input(root, "units"), input(root, "deposit"), input(root, "discount"),
                                   input(root, "conditionOut"), toggle(root, "attachAgreement"),
                                   toggle(root, "recordPayment"), part<FormFooter>(root, "formFooter")->button()};
         }},
        {"sale",
         [&]() -> QWidget* {
             auto* screen = open<SaleCreateScreen>(QStringLiteral("/sales/new"));
             if (screen) {
                 chooseFirst(part<QPushButton>(screen, "chooseCustomer"));
                 chooseFirst(part<QPushButton>(screen, "addItem"));
                 part<QToolButton>(screen, "increaseQuantity")->click();
             }
             return screen;
         },
         [&](QWidget* root) {
             return QList<QWidget*>{part(root, "chooseCustomer"), part(root, "addItem")} + lineButtons(root)
                 + QList<QWidget*>{input(root, "discount"), toggle(root, "paidNow"), input(root, "paymentMethod"),
                                   part<FormFooter>(root, "formFooter")->button()};
         }},
        {"return",
         [&]() -> QWidget* {
             const Rental rental = rentTent();
             auto* screen = open<RentalReturnScreen>(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return"));
             // The deposit field becoming visible is the sign that the rental has been read and
             // the form is laid out.
             EXPECT_TRUE(screen && spinUntil([&] { return part<MoneyField>(screen, "depositRefund")->isVisible(); }));
             return screen;
         },
         [&](QWidget* root) {
             return QList<QWidget*>{input(root, "conditionIn"), input(root, "lateFee"), input(root, "damageFee"),
                                    input(root, "depositRefund"), toggle(root, "toRepair"), part(root, "completeReturn")};
         }},
        {"customer editor",
         [&]() -> QWidget* {
             // The list goes underneath and the editor is pushed over it, so the editor has a page
             // to go back to.
             router->go(QStringLiteral("/customers"));
             router->push(QStringLiteral("/customers/new"));
             settle();
             return shownScreen<CustomerEditScreen>();
         },
         [&](QWidget* root) {
             QList<QWidget*> controls;
             for (const char* field : {"nameField", "businessNameField", "phoneField", "emailField", "addressField", "notesField"})
                 controls << input(root, field);
             return controls << part(root, "saveButton");
         }},
        {"payment dialog",
         [&]() -> QWidget* {
             const Invoice made = invoiceDue(QStringLiteral("INV-1"), 14);
             InvoiceDetailScreen* detail = openInvoice(made.id);
             if (!detail)
                 return nullptr;
             clickInWindow(part<QPushButton>(detail, "recordPayment"));
             return openDialog(QStringLiteral("recordPaymentDialog"));
         },
         [&](QWidget* root) {
             return QList<QWidget*>{input(root, "paymentAmount"), input(root, "paymentMethod"), input(root, "paymentReference"),
                                    input(root, "paymentNote"), toggle(root, "paymentRefund"), part(root, "paymentCancel"),
                                    part(root, "paymentSave")};
         }},
    };
    // All forms share one window and one database, so each is opened only when its turn comes.
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        QWidget* root = form.open();
        ASSERT_TRUE(root);
        const QList<QWidget*> expected = form.expected(root);
        // A control that was not found would be null in the list; stopping here keeps the loop
        // below from using it.
        ASSERT_FALSE(expected.contains(nullptr));
        const QList<QWidget*> visited = tabRound(expected.first());
        // Starts below the first index, so that a control at position 0 passes the strict
        // comparison.
        qsizetype last = -1;
        for (QWidget* control : expected) {
            const qsizetype at = visited.indexOf(control);
            ASSERT_GE(at, 0) << control->objectName().toStdString() << " (" << control->accessibleName().toStdString()
                             << ") is never reached";
            // Positions must rise but may leave gaps: 0, 1, 3 is fine, while 0, 4, 2 fails at the
            // third control. What sits in a gap is judged by the sweep over all widgets further
            // down.
            EXPECT_GT(at, last) << control->objectName().toStdString() << " comes out of order";
            last = at;
        }
        // Nothing the form shows is left out of the round.
        for (QWidget* each : root->findChildren<QWidget*>()) {
            // Set when a widget lies inside another that itself takes Tab, such as the inner parts
            // of a composite control; only the outer one has to be in the round then.
            bool part = false;
            // A scroll area is no control but the way to its content.
            for (QWidget* up = each->parentWidget(); up && up != root; up = up->parentWidget())
                part = part || ((up->focusPolicy() & Qt::TabFocus) && !qobject_cast<QScrollArea*>(up));
            if ((each->focusPolicy() & Qt::TabFocus) && each->isVisible() && each->isEnabled() && !part
                && !qobject_cast<QScrollArea*>(each))
                EXPECT_TRUE(visited.contains(each)) << each->metaObject()->className() << " "
                                                    << each->objectName().toStdString() << " is never reached";
        }
        // A dialog must also keep the focus to itself: no widget of the page behind it may turn up
        // in the round.
        if (qobject_cast<AppDialog*>(root)) {
            for (QWidget* each : visited)
                EXPECT_TRUE(root->isAncestorOf(each)) << "Tab left the open dialog for " << each->objectName().toStdString();
            static_cast<AppDialog*>(root)->dismiss();
        }
        settle();
    }
}

TEST_F(Keyboard, EnterPressesTheFocusedButtonAndCtrlEnterSubmitsTheForm)
{
    auto* list = open<RentalListScreen>(QStringLiteral("/rentals"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(tabTo(part(list, "floatingButton")));
    press(Qt::Key_Return);
    auto* checkout = shownScreen<RentalCheckoutScreen>();
    ASSERT_TRUE(checkout) << "Enter on \"New rental\" opens the check-out";

    // In the notes' text box Enter is a new line; Ctrl+Enter is "Create rental".
    ASSERT_TRUE(tabTo(input(checkout, "conditionOut")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("scratched"));
    // Nothing has been chosen yet, so the message about the customer is the proof that the
    // shortcut submitted the form; the text staying \"scratched\" shows that no new line was
    // added.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(snackText(), QStringLiteral("Choose a customer."));
    EXPECT_EQ(part<FormField>(checkout, "conditionOut")->text(), QStringLiteral("scratched"));

    chooseFirst(part<QPushButton>(checkout, "chooseCustomer"));
    chooseFirst(part<QPushButton>(checkout, "addItem"));
    // The second submission comes from a different field, so the shortcut is shown not to depend
    // on the notes' text box.
    ASSERT_TRUE(tabTo(input(checkout, "discount")));
    press(Qt::Key_Return, Qt::ControlModifier);
    // The check-out's own address also begins with \"/rentals/\", so the address alone would pass
    // at once; the check-out must be gone as well.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation().startsWith(QStringLiteral("/rentals/")) && !shownScreen<RentalCheckoutScreen>(); }))
        << router->currentLocation().toStdString();
}

TEST_F(Keyboard, ThePaymentDialogSavesWithEnterInItsLastFieldAndKeepsWhatWasTypedWhenRefused)
{
    const Invoice made = invoiceDue(QStringLiteral("INV-2"), 14);
    InvoiceDetailScreen* detail = openInvoice(made.id);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tabTo(part(detail, "recordPayment")));
    press(Qt::Key_Return);
    AppDialog* dialog = openDialog(QStringLiteral("recordPaymentDialog"));
    ASSERT_TRUE(dialog);
    // Turns null by itself when the dialog is deleted, so the loop can ask whether it is still
    // there without touching a dead pointer.
    const QPointer<AppDialog> open = dialog;
    typeInto(part<FormField>(dialog, "paymentReference"), QStringLiteral("chk 42"));
    typeInto(part<FormField>(dialog, "paymentNote"), QStringLiteral("at the counter"));

    // A refused amount keeps the dialog, and what else was typed, on screen.
    const QList<std::pair<QString, QString>> refused{
        {QStringLiteral("0"), MoneyField::kAboveZeroMessage},
        {QStringLiteral("99999999999999999999"), MoneyField::kTooLargeMessage},
        {QStringLiteral("2000000000"), MoneyField::kTooLargeMessage},
    };
    // The three amounts fail for different reasons: zero is not above zero, twenty nines do not
    // fit in 64 bits, and 2000000000 would fit as cents but is still over the field's limit.
    for (const auto& [amount, message] : refused) {
        typeInto(part<FormField>(dialog, "paymentAmount"), amount);
        // Enter in the amount is no Save: it is not the last field.
        press(Qt::Key_Return);
        // Checked before Save is clicked, so that Enter in the amount is tested apart from the
        // refusal that follows.
        EXPECT_TRUE(payments(made.id).isEmpty());
        clickInWindow(part(dialog, "paymentSave"));
        // Gives a payment wrongly on its way the time to be written before the list is checked to
        // be empty.
        drain();
        ASSERT_TRUE(open && !open->isFinished()) << amount.toStdString();
        EXPECT_EQ(part<FormField>(dialog, "paymentAmount")->error(), message) << amount.toStdString();
        EXPECT_EQ(part<FormField>(dialog, "paymentReference")->text(), QStringLiteral("chk 42"));
        EXPECT_EQ(part<FormField>(dialog, "paymentNote")->text(), QStringLiteral("at the counter"));
        EXPECT_TRUE(payments(made.id).isEmpty());
    }

    typeInto(part<FormField>(dialog, "paymentAmount"), QStringLiteral("20"));
    // The note is the dialog's last field, the one in which Enter saves.
    clickInWindow(input(dialog, "paymentNote"));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return payments(made.id).size() == 1; }));
    // The 20 typed is stored as 2000 cents. The reference and the note were typed before the three
    // refusals and arrive unchanged.
    EXPECT_EQ(payments(made.id).first().amountCents, 2000);
    EXPECT_EQ(payments(made.id).first().reference, QStringLiteral("chk 42"));
    EXPECT_EQ(payments(made.id).first().note, QStringLiteral("at the counter"));
}

TEST_F(Keyboard, AfterADialogTheFocusIsBackOnTheControlThatOpenedIt)
{
    const Invoice made = invoiceDue(QStringLiteral("INV-3"), 14);
    InvoiceDetailScreen* detail = openInvoice(made.id);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tabTo(part(detail, "recordPayment")));
    press(Qt::Key_Return);
    ASSERT_TRUE(openDialog(QStringLiteral("recordPaymentDialog")));
    press(Qt::Key_Escape);
    // After Escape the page has not been rebuilt, so the very same button must have the focus.
    EXPECT_EQ(QApplication::focusWidget(), part(detail, "recordPayment"));

    // Saved: the page is built anew with the payment, and the focus is on its button again.
    press(Qt::Key_Return);
    AppDialog* dialog = openDialog(QStringLiteral("recordPaymentDialog"));
    ASSERT_TRUE(dialog);
    // The amount is not touched, so this relies on the dialog opening with one that Save accepts.
    ASSERT_TRUE(tabTo(part(dialog, "paymentSave")));
    press(Qt::Key_Return);
    // A button for deleting a payment appears only with a payment on the page, which tells that
    // the page has been built anew.
    ASSERT_TRUE(spinUntil([&] { return detail->findChild<QToolButton*>(QStringLiteral("deletePayment")) != nullptr; }));
    drain();
    ASSERT_TRUE(QApplication::focusWidget());
    // Compared by name and not by pointer, because the button that opened the dialog was replaced
    // in the rebuild; the next check makes sure that the new one is on this page.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("recordPayment"));
    EXPECT_TRUE(detail->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(Keyboard, TheDatePickerTakesTheArrowsAtOnceAndPageKeysForTheMonth)
{
    auto* checkout = open<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"));
    ASSERT_TRUE(checkout);
    QPushButton* start = part<DateField>(checkout, "startDate")->button();
    // Read before the picker opens, as the expected date is worked out from it.
    const QDate before = part<DateField>(checkout, "startDate")->value()->date();
    ASSERT_TRUE(tabTo(start));
    press(Qt::Key_Return);
    ASSERT_TRUE(openDialog(QStringLiteral("datePicker")));
    QWidget* grid = QApplication::focusWidget();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->objectName(), QStringLiteral("datePickerGrid")) << "the day grid has the focus as it opens";
    EXPECT_TRUE(spinUntil([&] { return focusRingTarget() == grid; })) << "and shows it";
    press(Qt::Key_Right);
    press(Qt::Key_PageDown);
    press(Qt::Key_Return);
    // The order follows the keys, a day first and then a month, and it matters at a month's end:
    // from 30 January the day gives the 31st and the month 28 February, while the other way round
    // ends on 1 March.
    EXPECT_EQ(part<DateField>(checkout, "startDate")->value()->date(), before.addDays(1).addMonths(1));
    EXPECT_EQ(QApplication::focusWidget(), start);

    press(Qt::Key_Return);
    ASSERT_TRUE(openDialog(QStringLiteral("datePicker")));
    // The month is moved before Escape, so that there is something to discard.
    press(Qt::Key_PageUp);
    press(Qt::Key_Escape);
    EXPECT_EQ(shownDialog(QStringLiteral("datePicker")), nullptr);
    EXPECT_EQ(part<DateField>(checkout, "startDate")->value()->date(), before.addDays(1).addMonths(1)) << "Escape picks nothing";
    EXPECT_EQ(QApplication::focusWidget(), start);
}

TEST_F(Keyboard, DaysThatCannotBePickedLookDisabled)
{
    // Opens on the 15th and allows the 10th to the 20th. Day 12 stands for those that can be
    // picked, and 5 and 25 for one on each side of the range.
    AppDialog* picker = pickDate(window.get(), QDate(2027, 1, 15), QDate(2027, 1, 10), QDate(2027, 1, 20), {});
    settle();
    auto* grid = picker->findChild<QAbstractItemView*>(QStringLiteral("datePickerGrid"));
    ASSERT_TRUE(grid);
    const QImage shot = grid->grab().toImage();
    // The contrast of a day's digits on the grid: the darkest pixel of its cell against its corner.
    const auto digitsContrast = [&](int day) {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                const QModelIndex index = grid->model()->index(row, column);
                // Row 0 is passed over, and the first cell showing the wanted number is measured.
                if (row == 0 || grid->model()->data(index).toInt() != day)
                    continue;
                // Clipped to the picture so that each pixel read below lies inside it.
                const QRect cell = grid->visualRect(index).intersected(shot.rect());
                // One pixel in from the corner, where the cell shows its background and not its
                // digits.
                const QColor corner = shot.pixelColor(cell.topLeft() + QPoint(1, 1));
                double most = 1.0;
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x)
                        most = std::max(most, contrast(shot.pixelColor(x, y), corner));
                return most;
            }
        }
        // Below any real contrast, which is at least 1, so a day missing from the grid fails the
        // lower bounds checked below.
        return 0.0;
    };
    // 4.5 to 1 is the WCAG minimum for normal text. A disabled day has to stay under 3 to look
    // different, yet above 1.3 so that it can still be made out.
    EXPECT_GE(digitsContrast(12), 4.5) << "a day that can be picked";
    for (int day : {5, 25}) {
        EXPECT_LT(digitsContrast(day), 3.0) << day;
        EXPECT_GT(digitsContrast(day), 1.3) << day << " still shows";
    }
    picker->dismiss();
}

TEST_F(Keyboard, TheFocusRingReadsAtThreeToOneInBothThemes)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        SCOPED_TRACE(brightness == Brightness::Light ? "light" : "dark");
        // Applied before the screen is built, so its widgets are created under the theme being
        // measured.
        AppTheme::instance().apply(*app, brightness);
        RentalCheckoutScreen* screen = filledCheckout();
        ASSERT_TRUE(screen);
        // A tool button, a switch and a footer button: three kinds of control with different
        // surroundings for the ring.
        for (QWidget* control : {part(screen, "increaseQuantity"), static_cast<QWidget*>(part<SwitchRow>(screen, "recordPayment")->toggle()),
                                 static_cast<QWidget*>(part<FormFooter>(screen, "formFooter")->button())}) {
            SCOPED_TRACE(control->metaObject()->className());
            ASSERT_TRUE(tabTo(control));
            ASSERT_TRUE(spinUntil([&] { return focusRingTarget() == control; }));
            QWidget* ring = focusRingWidget();
            // The whole window is grabbed and not the control, as the ring is a widget of its own
            // and the pixels around it are needed too.
            const QImage shot = window->grab().toImage();
            // The middle of the ring's left edge, away from its corners. From there one pixel
            // inward is the line, two outward the surroundings, and three inward the gap before
            // the control.
            const QPoint left = ring->mapTo(window.get(), QPoint(0, ring->height() / 2));
            const QColor drawn = shot.pixelColor(left + QPoint(1, 0));
            EXPECT_GE(contrast(drawn, shot.pixelColor(left - QPoint(2, 0))), 3.0) << "against what is around";
            EXPECT_GE(contrast(drawn, shot.pixelColor(left + QPoint(3, 0))), 3.0) << "against the gap to the control";
        }
        // A click puts the ring away.
        clickInWindow(part<QPushButton>(screen, "chooseCustomer"));
        EXPECT_TRUE(spinUntil([] { return focusRingTarget() == nullptr; }));
        // The click that put the ring away also opened the customer sheet, which has to be up
        // before Escape can close it.
        QWidget* sheet = openSheet();
        ASSERT_TRUE(sheet);
        press(Qt::Key_Escape);
        router->go(QStringLiteral("/rentals"));
        drain();
    }
    // The theme belongs to the whole application, so it is set back for the tests that run after
    // this one.
    AppTheme::instance().apply(*app, Brightness::Light);
}

TEST_F(Keyboard, EveryFormWithChangesAsksBeforeItIsLeft)
{
    struct Form {
        const char* name;
        QString location;
        const char* field;
    };
    // Made before the table, because the return form's address contains the rental's id.
    const Rental rental = rentTent();
    const Form forms[] = {
        {"check-out", QStringLiteral("/rentals/checkout"), "conditionOut"},
        {"return", QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return"), "conditionIn"},
        {"sale", QStringLiteral("/sales/new"), "discount"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const QString home = form.location.startsWith(QStringLiteral("/sales")) ? QStringLiteral("/sales") : QStringLiteral("/rentals");
        // Opens the form over its list, so that leaving has a place to go. It returns once the
        // field is visible, as a form may first have to read its data.
        const auto openForm = [&]() -> QWidget* {
            router->go(home);
            router->push(form.location);
            settle();
            QWidget* page = router->currentPage();
            EXPECT_TRUE(spinUntil([&] { return part<FormField>(page, form.field)->isVisible(); }));
            return page;
        };
        // Unchanged: one Escape leaves.
        QWidget* page = openForm();
        // Puts the focus inside the form, where the Escape is then sent.
        clickInWindow(input(page, form.field));
        press(Qt::Key_Escape);
        EXPECT_EQ(router->currentLocation(), home);

        page = openForm();
        // Digits suit both the text fields and the discount, so one input serves all three forms.
        typeInto(part<FormField>(page, form.field), QStringLiteral("12"));
        press(Qt::Key_Escape);
        AppDialog* ask = openDialog(QStringLiteral("discardChangesDialog"));
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->title(), QStringLiteral("Discard changes?"));
        clickInWindow(part(ask, "keepEditing"));
        // The same page object, not a fresh one of the same form, which would have lost the text.
        EXPECT_EQ(router->currentPage(), page);
        EXPECT_EQ(part<FormField>(page, form.field)->text(), QStringLiteral("12"));
        // Asked a second time: choosing to keep editing must not count as an answer for later.
        press(Qt::Key_Escape);
        ask = openDialog(QStringLiteral("discardChangesDialog"));
        ASSERT_TRUE(ask);
        clickInWindow(part(ask, "discardChanges"));
        EXPECT_EQ(router->currentLocation(), home);
    }
}

TEST_F(Keyboard, ExportWritesWhatTheListShowsAndTheWholeTableStaysOneClickAway)
{
    // One invoice past due and one not yet due, so the \"Overdue\" filter keeps the first and
    // drops the second.
    invoiceDue(QStringLiteral("INV-LATE"), -3);
    invoiceDue(QStringLiteral("INV-OPEN"), 14);
    auto* list = open<InvoiceListScreen>(QStringLiteral("/invoices"));
    ASSERT_TRUE(list);
    Chip* overdue = nullptr;
    for (Chip* chip : list->findChildren<Chip*>())
        overdue = chip->text() == QStringLiteral("Overdue") ? chip : overdue;
    ASSERT_TRUE(overdue);
    clickInWindow(overdue);
    ASSERT_EQ(list->filter(), InvoiceStatus::overdue);

    QMenu* menu = part<QToolButton>(list, "appBarMore")->menu();
    // Runs one export to its end and returns the proposed file name, a line break and the file's
    // content, so that a caller can check both in one value. Empty when the entry or the dialog is
    // missing.
    const auto exportWith = [&](const char* action) -> QByteArray {
        QAction* entry = menu->findChild<QAction*>(QString::fromLatin1(action));
        EXPECT_TRUE(entry && entry->isVisible()) << action;
        if (!entry)
            return {};
        entry->trigger();
        QFileDialog* dialog = nullptr;
        spinUntil([&] {
            // The file dialog is a window of its own and no child of the screen, so it is looked
            // for among the application's top-level widgets.
            for (QWidget* top : QApplication::topLevelWidgets())
                dialog = qobject_cast<QFileDialog*>(top) && top->isVisible() ? qobject_cast<QFileDialog*>(top) : dialog;
            return dialog != nullptr;
        });
        if (!dialog)
            return {};
        // Only the name is taken from the dialog; the file itself goes to the test's own folder.
        const QString proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        const QString path = folder.filePath(proposed);
        dialog->selectFile(path);
        // QFileDialog makes accept() protected while it is public in QDialog. The call is virtual,
        // so the file dialog's version still runs.
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept, as its Save button
        // The file name is part of the condition because the message of the previous export may
        // still be showing.
        EXPECT_TRUE(spinUntil([&] { return snackText().startsWith(QStringLiteral("Saved to")) && snackText().contains(proposed); }))
            << snackText().toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << proposed.toStdString();
        const QByteArray bytes = proposed.toUtf8() + '\n' + file.readAll();
        // Closed before it is removed, since an open file cannot be deleted on Windows.
        file.close();
        QFile::remove(path);
        return bytes;
    };
    // The menu is never really opened here, so its signal is sent by hand for the entries to be
    // brought up to date with the filter.
    Q_EMIT menu->aboutToShow();
    const QByteArray shown = exportWith("exportCsv");
    EXPECT_TRUE(shown.startsWith("invoices-overdue.csv\n")) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.contains("INV-LATE"));
    EXPECT_FALSE(shown.contains("INV-OPEN"));
    const QByteArray whole = exportWith("exportAllCsv");
    EXPECT_TRUE(whole.startsWith("invoices.csv\n")) << whole.left(40).toStdString();
    EXPECT_TRUE(whole.contains("INV-LATE") && whole.contains("INV-OPEN"));

    // With nothing narrowing the list, one entry says it all.
    clickInWindow(overdue);
    // The second click on the chip has cleared the filter, and the signal is needed again before
    // the entry's visibility is read.
    Q_EMIT menu->aboutToShow();
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("exportAllCsv"))->isVisible());
}

} // namespace
} // namespace tallimor::test

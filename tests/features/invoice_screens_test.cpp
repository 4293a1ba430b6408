/*
 * Drives the invoice list and detail screens against a real database and checks both what they
 * show and what is stored afterwards. The fixture's helpers write invoices and payments through
 * the billing repository, then a test opens a screen by its route, clicks or types, and spins
 * until the change shows. Reads and writes run on the database thread, so a page catches up some
 * time after the action; widgets are therefore looked up again after a change instead of being
 * kept. Money is in integer cents, and several tests rely on a status worked out from payments and
 * due date.
 */
#include "screen_fixture.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/repositories/billing_repository.h"
#include "data/transaction.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/kit/paged_list_model.h"
#include "features/invoices/invoice_detail_screen.h"
#include "features/invoices/invoice_list_screen.h"
#include "support/database_thread_hold.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/chip.h"
#include "widgets/document_sheet.h"
#include "widgets/filter_chips.h"
#include "widgets/history_row.h"
#include "widgets/money_field.h"
#include "widgets/money_text.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/summary_rows.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tallimor::test {
namespace {

class InvoiceScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base goes first, because seeding the customer needs the database to be there.
        ScreenTest::SetUp();
        ann = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ann Lee")); });
    }

    // An invoice with its lines, through the repository, due `dueInDays` from today.
    Invoice invoice(const QString& number, QList<DraftLine> lines, qint64 discount = 0, int dueInDays = 14,
                    InvoiceSource source = InvoiceSource::sale)
    {
        return onDatabase([=, this](AppDatabase& db) {
            BillingRepository::NewInvoice request;
            request.customerId = ann.id;
            request.number = number;
            request.discountCents = discount;
            request.issueDate = Clock::now();
            // A negative count puts the due date in the past: -3 gives an invoice that is three
            // days late at once, although it is issued now.
            request.dueDate = Clock::now().addDays(dueInDays);
            request.lines = lines;
            request.source = source;
            // createInvoice works inside the caller's transaction, so committing is this helper's
            // job and has to happen before later reads look for the invoice.
            Transaction txn(db);
            const Invoice made = BillingRepository(db).createInvoice(request, txn);
            txn.commit();
            return made;
        });
    }

    // A refund is given as a positive amount with the flag set; the flag alone turns its
    // direction. Paying 3000 and then refunding 1000 leaves 2000 paid.
    void pay(const QString& invoiceId, qint64 cents, bool refund = false)
    {
        onDatabase([=](AppDatabase& db) {
            Payment payment;
            payment.invoiceId = invoiceId;
            payment.amountCents = cents;
            payment.paidAt = Clock::now();
            payment.isRefund = refund;
            BillingRepository(db).addPayment(payment);
        });
    }

    // Reads the invoice afresh from the database, whatever a screen shows at that moment. The
    // result is dereferenced unchecked, so the id must belong to an existing invoice.
    Invoice stored(const QString& id)
    {
        return *onDatabase([id](AppDatabase& db) { return BillingRepository(db).byId(id); });
    }

    // Waits until the page shows its content. A failed wait is recorded but does not end the test,
    // and the pointer may be null, so callers assert on it before going on.
    InvoiceDetailScreen* openDetail(const QString& id)
    {
        auto* detail = open<InvoiceDetailScreen>(QStringLiteral("/invoices/") + id);
        EXPECT_TRUE(detail && spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
        return detail;
    }

    // Waits for the page built after the latest change to show `expected` on `name`.
    template <typename W, typename Read>
    bool waitFor(InvoiceDetailScreen* detail, const char* name, Read read)
    {
        // The widget is searched for on each pass, because a rebuilt page may have deleted the one
        // seen before. A missing widget counts as not ready yet, not as a failure.
        return spinUntil([&] {
            W* widget = detail->findChild<W*>(QString::fromLatin1(name));
            return widget && read(widget);
        });
    }

    // A closed dialog can linger among the window's children, so finished ones are skipped; a test
    // that opens several dialogs in turn would otherwise get an old one back. If more than one is
    // open, the last in the child list is returned. Null, with a failure recorded, when none
    // appears in time.
    AppDialog* openDialog()
    {
        AppDialog* found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (AppDialog* dialog : window->findChildren<AppDialog*>()) {
                if (!dialog->isFinished())
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }

    // Opens the payment dialog from `detail` and fills in a refund of `amount`; null, with
    // a failure, when that cannot be done.
    AppDialog* startRefund(InvoiceDetailScreen* detail, const QString& amount)
    {
        clickInWindow(detail->findChild<QPushButton*>(QStringLiteral("recordPayment")));
        AppDialog* dialog = openDialog();
        if (!dialog)
            return nullptr;
        typeInto(dialog->findChild<FormField*>(QStringLiteral("paymentAmount")), amount);
        auto* refund = dialog->findChild<SwitchRow*>(QStringLiteral("paymentRefund"));
        if (!refund) {
            ADD_FAILURE() << "no refund switch";
            return nullptr;
        }
        clickInWindow(refund->toggle());
        // The toggle is clicked by its place in the window, so the click could miss. Unchecked,
        // that would leave the caller saving an ordinary payment in place of a refund.
        if (!refund->isChecked()) {
            ADD_FAILURE() << "the refund switch did not turn on";
            return nullptr;
        }
        return dialog;
    }

    static QString amountText(AppDialog* dialog)
    {
        // For the payment dialog alone: the field is not checked for null. The text comes back as
        // the editor holds it, so an offered balance of 12345 cents reads 123.45.
        return dialog->findChild<MoneyField*>(QStringLiteral("paymentAmount"))->lineEdit()->text();
    }

    // Gives one "label amount" string for each row. Without a summary on the page the list is
    // empty, which lets a test poll this while the page is being rebuilt.
    static QStringList totals(InvoiceDetailScreen* detail)
    {
        QStringList rows;
        auto* summary = detail->findChild<SummaryRows*>(QStringLiteral("invoiceTotals"));
        for (int row = 0; summary && row < summary->rowCount(); ++row)
            rows << summary->label(row) + QLatin1Char(' ') + summary->amountText(row);
        return rows;
    }

    // The customer of every invoice that invoice() makes.
    Customer ann;
};

TEST_F(InvoiceScreens, ChipsNarrowTheListToADerivedStatusAndAgainGoesBackToAll)
{
    // Unpaid and due three days ago, so it counts as overdue.
    const Invoice late = invoice(QStringLiteral("INV-1001"), {{QStringLiteral("Tent"), 1, 5000}}, 0, -3);
    const Invoice paid = invoice(QStringLiteral("INV-1002"), {{QStringLiteral("Chair"), 2, 1000}});
    // Two chairs at 1000 cents make 2000, so this settles the invoice in full.
    pay(paid.id, 2000);
    invoice(QStringLiteral("INV-1003"), {{QStringLiteral("Lamp"), 1, 700}});
    // The premise of the test: the stored status is still sent, so the overdue filter cannot find
    // this invoice by comparing the stored value.
    ASSERT_EQ(stored(late.id).status, InvoiceStatus::sent);

    auto* list = open<InvoiceListScreen>(QStringLiteral("/invoices"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->floatingButton(), nullptr);
    auto* chips = list->findChild<FilterChips*>(QStringLiteral("statusFilter"));
    ASSERT_TRUE(chips);
    // Reads the titles from the model, so rows scrolled out of view count as well.
    const auto numbers = [&] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << list->model()->index(row).data(kCardTileRole).value<CardTile>().title;
        return shown;
    };
    // Both parts are needed: a list that is ready but still fetching could gain rows after the
    // comparison.
    const auto settled = [&] {
        return list->model()->status() == PagedListModelBase::Status::Ready && !list->model()->isFetching();
    };
    const auto clickChip = [&](int index) {
        QTest::mouseClick(chips->chip(index), Qt::LeftButton);
        settle();
    };
    ASSERT_TRUE(spinUntil(settled));
    // The invoice made last comes first.
    EXPECT_EQ(numbers(), (QStringList{"INV-1003", "INV-1002", "INV-1001"}));

    // Chip 0 stands for all invoices and the statuses follow in the order of the enum, so a status
    // has its own value plus one as chip index.
    const int overdueChip = 1 + int(InvoiceStatus::overdue);
    struct Step {
        int chip;
        std::optional<InvoiceStatus> filter;
        QStringList shown;
    };
    // The steps build on each other, each starting from the chip the one before left selected.
    // Clicking overdue a second time clears the filter, while clicking chip 0 a second time leaves
    // it selected. Refunded comes last because nothing matches it, which sets up the check for the
    // empty face after the loop.
    const Step steps[] = {
        {overdueChip, InvoiceStatus::overdue, {"INV-1001"}},
        {overdueChip, std::nullopt, {"INV-1003", "INV-1002", "INV-1001"}},
        {1 + int(InvoiceStatus::paid), InvoiceStatus::paid, {"INV-1002"}},
        {0, std::nullopt, {"INV-1003", "INV-1002", "INV-1001"}},
        {0, std::nullopt, {"INV-1003", "INV-1002", "INV-1001"}},
        {1 + int(InvoiceStatus::refunded), InvoiceStatus::refunded, {}},
    };
    for (const Step& step : steps) {
        clickChip(step.chip);
        EXPECT_EQ(list->filter(), step.filter) << step.chip;
        EXPECT_EQ(chips->selectedIndexes(), QList<int>{step.filter ? 1 + int(*step.filter) : 0});
        // The rows are part of the wait, because just after a click the list may still look
        // settled with the rows of the previous filter.
        ASSERT_TRUE(spinUntil([&] { return settled() && numbers() == step.shown; }))
            << step.chip << ": " << numbers().join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(list->body()->face(), AsyncView::Face::Empty);

    clickChip(0);
    ASSERT_TRUE(spinUntil([&] { return settled() && numbers().size() == 3; }));
    // Back to all three, so index 2 is INV-1001, the late one with a single tent at 5000 cents.
    const CardTile card = list->model()->index(2).data(kCardTileRole).value<CardTile>();
    // The date itself is left out of the comparison, since it depends on the day the test runs.
    EXPECT_TRUE(card.subtitle.startsWith(QStringLiteral("sale \u2022 due "))) << card.subtitle.toStdString();
    EXPECT_EQ(card.amount, Money::format(5000));
    EXPECT_EQ(card.trailingText, QStringLiteral("Overdue"));
}

TEST_F(InvoiceScreens, DetailShowsLinesTotalsAndPaymentsAsStored)
{
    const Invoice made = invoice(QStringLiteral("INV-2001"),
                                 {{QStringLiteral("Canopy tent"), 3, 2000}, {QStringLiteral("Delivery"), 1, 1500, QStringLiteral("fee")}},
                                 500);
    pay(made.id, 3000);
    pay(made.id, 1000, true);
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);

    QStringList lines;
    for (QLabel* text : detail->findChildren<QLabel*>(QStringLiteral("lineText")))
        lines << text->text();
    // The tent's quantity of 3 follows its description, while the delivery, with a quantity of 1,
    // shows its description alone.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Canopy tent  \u00d73"), QStringLiteral("Delivery")}));
    // Worked through: 3 x 2000 + 1500 = 7500, less the 500 discount is 7000. Payments of 3000 less
    // a refund of 1000 leave 2000 paid, and 7000 - 2000 = 5000 is still due.
    const QStringList expected{"Subtotal " + Money::format(7500), "Discount " + Money::format(-500),
                               "Total " + Money::format(7000), "Paid " + Money::format(2000),
                               "Balance due " + Money::format(5000)};
    EXPECT_EQ(totals(detail), expected);

    auto* payments = detail->findChild<SectionCard*>(QStringLiteral("paymentsSection"));
    ASSERT_TRUE(payments);
    // The count takes in the refund, as one of the two entries.
    EXPECT_EQ(payments->title(), QStringLiteral("Payments (2)"));
    const QList<HistoryRow*> rows = detail->findChildren<HistoryRow*>(QStringLiteral("paymentRow"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title(), QStringLiteral("Payment \u2022 Cash"));
    EXPECT_EQ(rows[0]->leadingIcon(), QStringLiteral("north_east"));
    EXPECT_EQ(rows[1]->title(), QStringLiteral("Refund \u2022 Cash"));
    EXPECT_EQ(rows[1]->leadingIcon(), QStringLiteral("south_west"));
    // Stored as a positive 1000 with the refund flag, yet shown with a minus sign.
    EXPECT_EQ(rows[1]->findChild<MoneyText*>(QStringLiteral("paymentAmount"))->text(), Money::format(-1000));
    EXPECT_EQ(detail->findChild<StatusChip*>(QStringLiteral("invoiceStatus"))->label(), QStringLiteral("Partial"));
    // Only sent and paid invoices have nothing to mark as sent.
    EXPECT_TRUE(detail->findChild<QPushButton*>(QStringLiteral("markSent")));
}

// In a window taller than the page, the cards keep to their content with the spare height
// below them, and every amount (lines, totals, payments) ends on one right edge.
TEST_F(InvoiceScreens, DetailCardsHugTheirContentAndAmountsEndInOneColumn)
{
    // Sized before the page is opened, so the page is laid out with height to spare from the
    // start.
    window->resize(1920, 1080);
    settle();
    const Invoice made = invoice(QStringLiteral("INV-2003"),
                                 {{QStringLiteral("Canopy tent"), 3, 2000}, {QStringLiteral("Delivery"), 1, 1500}}, 500);
    // Far more than the 7000 due, to get amounts of very different widths. Texts of equal width
    // would share a right edge even if they were aligned to the left.
    pay(made.id, 123456);
    pay(made.id, 1000, true);
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    settle();
    expectCardsHugTheirContent(detail);

    QList<const MoneyText*> amounts;
    // The five totals are counted among the amounts of these two cards, so they need no search of
    // their own.
    for (const char* section : {"linesSection", "paymentsSection"}) {
        auto* card = detail->findChild<SectionCard*>(QString::fromLatin1(section));
        ASSERT_TRUE(card) << section;
        for (const MoneyText* amount : card->findChildren<MoneyText*>())
            amounts << amount;
    }
    // Two lines, five totals, two payments.
    ASSERT_EQ(amounts.size(), 9);
    // Measured in the page's coordinates, since positions relative to each card could not be
    // compared with one another.
    const int edge = rightEdgeIn(amounts.first(), detail);
    for (const MoneyText* amount : std::as_const(amounts))
        EXPECT_EQ(rightEdgeIn(amount, detail), edge) << amount->text().toStdString();
}

// The status chip stands beside the invoice number, on its line.
TEST_F(InvoiceScreens, DetailPutsTheChipBesideTheNumber)
{
    const Invoice made = invoice(QStringLiteral("INV-2002"), {{QStringLiteral("Canopy tent"), 1, 2000}}, 0);
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    settle();
    auto* number = detail->findChild<QWidget*>(QStringLiteral("invoiceNumber"));
    auto* chip = detail->findChild<QWidget*>(QStringLiteral("invoiceStatus"));
    ASSERT_TRUE(number && chip);
    // A widget's own position is relative to its parent, so both boxes are mapped to the page
    // before they are compared.
    const QRect numberBox(number->mapTo(detail, QPoint(0, 0)), number->size());
    const QRect chipBox(chip->mapTo(detail, QPoint(0, 0)), chip->size());
    // Measured from the end of the drawn text, not of the label's box, because a label may be
    // wider than its text.
    EXPECT_GT(chipBox.left(), numberBox.left() + number->fontMetrics().horizontalAdvance(QStringLiteral("INV-2002")));
    // The chip's centre is tested instead of its edges, so the two may differ in height and still
    // stand on one line.
    EXPECT_GE(chipBox.center().y(), numberBox.top());
    EXPECT_LE(chipBox.center().y(), numberBox.bottom());
}

TEST_F(InvoiceScreens, ThePaymentDialogStoresAPaymentAndRefusesWhatCannotBeOne)
{
    const Invoice made = invoice(QStringLiteral("INV-3001"), {{QStringLiteral("Tent"), 1, 12345, QStringLiteral("fee")}});
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    auto* record = detail->findChild<QPushButton*>(QStringLiteral("recordPayment"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text(), QStringLiteral("Record payment"));

    // Amounts that are not above zero, or not amounts, keep the dialog open with the reason
    // under the amount, and store nothing.
    using namespace typed;
    const QString aboveZero = QStringLiteral("Enter an amount greater than zero.");
    QList<FieldRefusal> cases;
    for (const QString& text : {kEmpty, QStringLiteral("0"), kMinusZero, QStringLiteral("-5")})
        cases.append({"paymentAmount", text, aboveZero});
    for (const QString& text : {kLetters, kExponent, kThreeDecimals})
        cases.append({"paymentAmount", text, kAmountMessage});
    // However many digits, one voice for what is beyond the bound.
    for (const QString& text : {kTwentyFiveDigits, QStringLiteral("99999999999999999999"), QStringLiteral("2000000000")})
        cases.append({"paymentAmount", text, kTooLarge});
    clickInWindow(record);
    AppDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    // The dialog offers the whole unpaid balance, 12345 cents.
    EXPECT_EQ(amountText(dialog), QStringLiteral("123.45"));
    QWidget* save = dialog->findChild<QPushButton*>(QStringLiteral("paymentSave"));
    // Becomes null if the dialog is deleted, so the check below can report a dialog that closed
    // too soon without touching freed memory.
    const QPointer<AppDialog> stillOpen = dialog;
    // A fatal failure inside the helper returns from the helper alone; the macro makes it end this
    // test too. The condition passed along holds while the dialog is open, the paid amount is zero
    // and no payment row exists.
    ASSERT_NO_FATAL_FAILURE(expectRefusals(dialog, save, cases, [&] {
        return stillOpen && !stillOpen->isFinished() && stored(made.id).paidCents == 0
            && onDatabase([&](AppDatabase& db) { return BillingRepository(db).paymentsFor(made.id); }).isEmpty();
    }));
    EXPECT_TRUE(snackText().isEmpty());
    dialog->findChild<SwitchRow*>(QStringLiteral("paymentRefund"))->setChecked(true);
    EXPECT_EQ(dialog->title(), QStringLiteral("Record refund"));
    // Switched off again, or the save below would record a refund. The title has to follow the
    // switch both ways.
    dialog->findChild<SwitchRow*>(QStringLiteral("paymentRefund"))->setChecked(false);
    EXPECT_EQ(dialog->title(), QStringLiteral("Record payment"));
    // The spaces around the reference are there to show that they are trimmed: the payment row is
    // later expected to end in "chk 42".
    dialog->findChild<FormField*>(QStringLiteral("paymentReference"))->setText(QStringLiteral("  chk 42 "));
    // No amount is typed again before this, so the step relies on expectRefusals leaving the field
    // with an amount that settles the 123.45.
    click(dialog, "paymentSave");
    ASSERT_TRUE(waitFor<StatusChip>(detail, "invoiceStatus", [](StatusChip* chip) { return chip->label() == QStringLiteral("Paid"); }));
    // The invoice and its payments are two reads: the chip may change before the rows do.
    ASSERT_TRUE(spinUntil([&] { return detail->findChildren<HistoryRow*>(QStringLiteral("paymentRow")).size() == 1; }));
    const QList<HistoryRow*> rows = detail->findChildren<HistoryRow*>(QStringLiteral("paymentRow"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]->subtitle().endsWith(QStringLiteral(" \u2022 chk 42"))) << rows[0]->subtitle().toStdString();

    // Paid in full: payments or refunds can still be added, from an empty amount.
    auto* more = detail->findChild<QPushButton*>(QStringLiteral("recordPayment"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), QStringLiteral("Add payment / refund"));
    EXPECT_FALSE(detail->findChild<QPushButton*>(QStringLiteral("markSent")));
    click(detail, "recordPayment");
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    // Nothing is left to pay, so there is no balance to offer.
    EXPECT_EQ(amountText(dialog), QString());
    click(dialog, "paymentCancel");

    // Deleting the only payment, once confirmed, brings the balance back to the total. The
    // click goes where the button shows: the row around it must not take it.
    clickInWindow(detail->findChild<QToolButton*>(QStringLiteral("deletePayment")));
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Delete this payment?"));
    // The confirming button is found by its text; a change of that wording would leave the dialog
    // open and the wait below would run out.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Delete"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // This invoice has no discount, so the balance is the fourth row, at index 3, and not the
    // fifth as in the list with a discount. value() gives an empty string while the rows are
    // missing, so polling during a rebuild is harmless.
    ASSERT_TRUE(spinUntil([&] { return totals(detail).value(3) == QStringLiteral("Balance due ") + Money::format(12345); }))
        << totals(detail).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(stored(made.id).paidCents, 0);
}

TEST_F(InvoiceScreens, ARefundThroughTheDialogLowersWhatWasPaid)
{
    const Invoice made = invoice(QStringLiteral("INV-3101"), {{QStringLiteral("Tent"), 1, 12345, QStringLiteral("fee")}});
    pay(made.id, 12345);
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    // This wording shows that the page already counts the invoice as paid in full before the
    // dialog is opened from it.
    ASSERT_TRUE(waitFor<QPushButton>(detail, "recordPayment", [](QPushButton* button) {
        return button->text() == QStringLiteral("Add payment / refund");
    }));
    AppDialog* dialog = startRefund(detail, QStringLiteral("20.00"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Record refund"));
    clickInWindow(dialog->findChild<QPushButton*>(QStringLiteral("paymentSave")));

    // Waits for any change, not for the expected figure, so a wrong amount is reported as a number
    // by the next line and not as a timeout.
    ASSERT_TRUE(spinUntil([&] { return stored(made.id).paidCents != 12345; }));
    EXPECT_EQ(stored(made.id).paidCents, 12345 - 2000);
    const QList<Payment> payments =
        onDatabase([&](AppDatabase& db) { return BillingRepository(db).paymentsFor(made.id); });
    ASSERT_EQ(payments.size(), 2);
    const auto isRefund = [](const Payment& payment) { return payment.isRefund; };
    // Exactly one refund must exist before the next line dereferences the search result.
    ASSERT_EQ(std::count_if(payments.cbegin(), payments.cend(), isRefund), 1);
    // 20.00 typed becomes 2000 cents, kept positive; the flag is what lowers the paid amount to
    // 10345.
    EXPECT_EQ(std::find_if(payments.cbegin(), payments.cend(), isRefund)->amountCents, 2000);
}

// The dialog closes before the payment is written: a refusal is told in the owner's words
// even once the page it was recorded from has gone, and the write leaves nothing behind.
TEST_F(InvoiceScreens, ARefusedPaymentSaysWhyEvenOnceItsPageHasGone)
{
    const Invoice made = invoice(QStringLiteral("INV-3201"), {{QStringLiteral("Tent"), 1, 12345, QStringLiteral("fee")}});
    pay(made.id, 1000);
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    // A refund above the 10.00 paid, which the repository refuses.
    AppDialog* dialog = startRefund(detail, QStringLiteral("20.00"));
    ASSERT_TRUE(dialog);
    {
        // Released at the closing brace, and the refund can be written only then. Nothing in this
        // block may read through onDatabase, which would wait for the very thread being held.
        const DatabaseThreadHold held(database()); // the refund waits behind it
        clickInWindow(dialog->findChild<QPushButton*>(QStringLiteral("paymentSave")));
        const QPointer<InvoiceDetailScreen> page = detail;
        router->go(QStringLiteral("/invoices"));
        // The pointer turns null when the page is deleted, which proves that it is gone while the
        // write is still waiting.
        ASSERT_TRUE(spinUntil([&] { return page.isNull(); }));
        // No refusal can have been told yet, so the message seen after the block arrives without
        // the page.
        EXPECT_TRUE(snackText().isEmpty());
    }
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("A refund cannot be more than what was paid on this invoice (")
                               + Money::format(1000) + QStringLiteral(")."));
    // The refused refund has left the paid amount as it was.
    EXPECT_EQ(stored(made.id).paidCents, 1000);
    // The runner may be deleted a little after the message shows, hence the wait. The search stops
    // at direct children of the window, so a runner belonging to something deeper is not counted.
    EXPECT_TRUE(spinUntil([&] { return window->findChildren<ActionRunner*>(Qt::FindDirectChildrenOnly).isEmpty(); }))
        << "the payment's runner outlived it";
}

TEST_F(InvoiceScreens, MarkRefundedOverridesThePaymentsAndMarkSentHandsThemBack)
{
    const Invoice made = invoice(QStringLiteral("INV-4001"), {{QStringLiteral("Tent"), 1, 4000, QStringLiteral("fee")}});
    pay(made.id, 1000);
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    // Looks the chip up through waitFor on each call, since each action may have rebuilt the page.
    const auto chipSays = [&](const QString& text) {
        return waitFor<StatusChip>(detail, "invoiceStatus", [&](StatusChip* chip) { return chip->label() == text; });
    };
    ASSERT_TRUE(chipSays(QStringLiteral("Partial")));
    click(detail, "markRefunded");
    ASSERT_TRUE(chipSays(QStringLiteral("Refunded")));
    // Marking as refunded changes the status alone; the 1000 recorded as paid stays.
    EXPECT_EQ(stored(made.id).paidCents, 1000);
    click(detail, "markSent");
    // The invoice does not come back as plainly sent: with 1000 of 4000 paid, the status follows
    // the payments again.
    ASSERT_TRUE(chipSays(QStringLiteral("Partial")));
}

TEST_F(InvoiceScreens, ThePdfActionShowsTheInvoiceDocument)
{
    const Invoice made = invoice(QStringLiteral("INV-5001"), {{QStringLiteral("Tent"), 1, 4000, QStringLiteral("fee")}});
    auto* detail = openDetail(made.id);
    ASSERT_TRUE(detail);
    click(detail, "exportPdf");
    DocumentSheet* sheet = nullptr;
    // The assignment inside the condition keeps the sheet that ended the wait, so the next line
    // needs no second search.
    ASSERT_TRUE(spinUntil([&] { return (sheet = window->findChild<DocumentSheet*>()) != nullptr; }));
    EXPECT_EQ(sheet->fileName(), QStringLiteral("INV-5001.pdf"));
}

TEST_F(InvoiceScreens, AnUnknownInvoiceSaysSo)
{
    // Opened directly and not through openDetail, which waits for content and would record a
    // failure for a page that has none.
    auto* detail = open<InvoiceDetailScreen>(QStringLiteral("/invoices/no-such-invoice"));
    ASSERT_TRUE(detail);
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Empty; }));
}

} // namespace
} // namespace tallimor::test

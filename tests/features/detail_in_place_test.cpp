/*
 * Checks that a detail page takes in changed data through the widgets it already has, keeping
 * focus, scroll position and rows. The usual cycle is to seed records with onDatabase, open the
 * page with openPage, change the database without telling the page, call refreshAll and spin until
 * the new text shows. The change has to come before refreshAll, and the wait before the checks,
 * because new values reach the page through the event loop. QPointers taken before a change tell
 * afterwards which widgets survived it, as a QPointer turns null when its object is destroyed.
 */
#include "screen_fixture.h"

#include "core/clock.h"
#include "data/repositories/billing_repository.h"
#include "registry/agreement_providers.h"
#include "registry/rental_providers.h"
#include "features/kit/async_view.h"
#include "features/kit/detail_screen.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/history_row.h"
#include "widgets/section_card.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <ctime>
#include <functional>
#include <iostream>

namespace tallimor::test {
namespace {

// CPU time used so far by the calling thread. Time spent blocked and work done on other threads
// don't count, so a difference is meaningful only between two calls on the same thread.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2000 + 500 =
    // 2500.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Fixture that gives each test a customer of its own and the helpers to open, inspect and change
// what a detail page shows.
class DetailInPlace : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the seeding below already needs a working database.
        ScreenTest::SetUp();
        ann = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ann Lee")); });
    }

    // Goes to the location and waits until the page's body shows its content. A function that
    // returns a value can't use ASSERT, so a failure is recorded and the function still returns;
    // the result is null when the current page is no DetailScreen, and callers must check it.
    DetailScreen* openPage(const QString& location)
    {
        EXPECT_TRUE(router->go(location)) << location.toStdString();
        settle();
        auto* page = qobject_cast<DetailScreen*>(router->currentPage());
        EXPECT_TRUE(page && spinUntil([&] { return page->body()->face() == AsyncView::Face::Content; }))
            << location.toStdString();
        return page;
    }

    // The page must hold a scroll area named detailScroll, since columnOf uses the result
    // directly.
    static QScrollArea* scrollOf(DetailScreen* page) { return page->findChild<QScrollArea*>(QStringLiteral("detailScroll")); }
    static QWidget* columnOf(DetailScreen* page) { return scrollOf(page)->widget(); }

    // Collects the widgets at any depth below the column, not the column itself. They are held as
    // QPointers so that one destroyed later reads as null instead of dangling.
    static QList<QPointer<QWidget>> widgetsOf(DetailScreen* page)
    {
        QList<QPointer<QWidget>> all;
        for (QWidget* widget : columnOf(page)->findChildren<QWidget*>())
            all.append(widget);
        return all;
    }

    // The whole text of a label has to match, not a part of it. A label scrolled out of view still
    // counts as visible; one inside a hidden parent doesn't.
    static bool showsText(DetailScreen* page, const QString& text)
    {
        const QList<QLabel*> labels = columnOf(page)->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* label) { return label->text() == text && label->isVisible(); });
    }

    // Writes straight to the table, so a page already open goes on showing the old value until
    // refreshAll.
    void setText(const QString& table, const QString& column, const QString& id, const QString& text)
    {
        onDatabase([=](AppDatabase& db) { db.update(table, {{column, text}}, QStringLiteral("id = ?"), {id}); });
    }

    // An active rental of a new item for Ann, billed on an invoice of 120.00 of which nothing is paid.
    Rental rentalWithInvoice()
    {
        return onDatabase([this](AppDatabase& db) {
            Rental rental = seedRental(db, ann.id, Clock::now().addDays(3));
            seedRentalLine(db, rental.id, seedItem(db, QStringLiteral("Tent")).id);
            const Invoice invoice = seedInvoice(db, ann.id, {12000, 0});
            db.update(QStringLiteral("rentals"), {{QStringLiteral("invoice_id"), invoice.id}}, QStringLiteral("id = ?"),
                      {rental.id});
            // The link was written to the row after the struct was made, so the struct is brought
            // in line; callers dereference invoiceId.
            rental.invoiceId = invoice.id;
            return rental;
        });
    }

    // The amount is in cents: 2500 appears on the page as USD25.00. An open page needs a
    // refreshAll to take the payment in.
    void pay(const QString& invoiceId, qint64 cents)
    {
        onDatabase([=](AppDatabase& db) {
            Payment payment;
            payment.invoiceId = invoiceId;
            payment.amountCents = cents;
            payment.paidAt = Clock::now();
            BillingRepository(db).addPayment(payment);
        });
    }

    // Tabs through the page until `name` has the keyboard focus, as the owner would.
    QWidget* tabTo(DetailScreen* page, const QString& name)
    {
        // Gives the walk a known start inside the page, whatever had the focus before.
        columnOf(page)->setFocus(Qt::OtherFocusReason);
        // The bound turns a missing button into a failure instead of an endless walk round the
        // focus chain. The check comes before the key press, so a widget up to 59 Tabs away is
        // found.
        for (int step = 0; step < 60; ++step) {
            QWidget* focus = QApplication::focusWidget();
            // The name alone could match a widget outside this page.
            if (focus && focus->objectName() == name && page->isAncestorOf(focus))
                return focus;
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab never reached " << name.toStdString();
        return nullptr;
    }

    Customer ann;
};

// A text column of one record's row, the page showing it, and where the page is.
struct ShownText {
    const char* page;
    const char* table;
    const char* column;
    // The location goes to the router; the row id picks the row that setText changes.
    std::function<std::pair<QString, QString>(AppDatabase&, const Customer&)> seed; // location, row id
    // A part the page fills in from a read of its own, waited for before counting widgets.
    const char* lateChild = nullptr;
};

// For each of five kinds of page, writes a known text, opens the page, then changes the text and
// refreshes seven times. At the end the page must hold the very widgets it began with.
TEST_F(DetailInPlace, ARefreshThatChangesAValueShowsItInTheWidgetsOnScreen)
{
    const QList<ShownText> cases{
        {"rental", "rentals", "condition_out",
         [](AppDatabase& db, const Customer& customer) {
             const Rental rental = seedRental(db, customer.id);
             seedRentalLine(db, rental.id, seedItem(db).id);
             return std::pair<QString, QString>{QStringLiteral("/rentals/") + rental.id, rental.id};
         }},
        {"sale", "sales", "notes",
         [](AppDatabase& db, const Customer& customer) {
             const Sale sale = seedSale(db, customer.id);
             seedSaleLine(db, sale.id, seedItem(db).id);
             return std::pair<QString, QString>{QStringLiteral("/sales/") + sale.id, sale.id};
         }},
        {"invoice", "invoices", "notes",
         [](AppDatabase& db, const Customer& customer) {
             const Invoice invoice = seedInvoice(db, customer.id, {12000, 2000});
             return std::pair<QString, QString>{QStringLiteral("/invoices/") + invoice.id, invoice.id};
         }},
        {"item", "inventory_items", "location",
         [](AppDatabase& db, const Customer&) {
             const InventoryItem item = seedItem(db, QStringLiteral("Tile saw"));
             return std::pair<QString, QString>{QStringLiteral("/inventory/") + item.id, item.id};
         },
         "noBookings"},
        {"customer", "customers", "phone",
         [](AppDatabase&, const Customer& customer) {
             // Nothing to seed here: the fixture has already made the customer.
             return std::pair<QString, QString>{QStringLiteral("/customers/") + customer.id, customer.id};
         }},
    };
    // Odd, so that the sorted timings have a true middle: 7 / 2 is index 3, with three values on
    // either side.
    constexpr int kRefreshes = 7;
    for (const ShownText& shown : cases) {
        SCOPED_TRACE(shown.page);
        const auto [location, id] = onDatabase([&](AppDatabase& db) { return shown.seed(db, ann); });
        const QString table = QString::fromLatin1(shown.table);
        const QString column = QString::fromLatin1(shown.column);
        const QString base = QString::fromLatin1(shown.page) + QStringLiteral(" text ");
        // Written before the page opens, so the first render has a known text to wait for, such as
        // "rental text 0".
        setText(table, column, id, base + QStringLiteral("0"));
        DetailScreen* page = openPage(location);
        ASSERT_TRUE(page);
        ASSERT_TRUE(spinUntil([&] { return showsText(page, base + QStringLiteral("0")); }));
        // Without this wait, the part that loads late could add widgets after the count and look
        // like a rebuild.
        if (shown.lateChild)
            ASSERT_TRUE(spinUntil([&] { return page->findChild<QWidget*>(QString::fromLatin1(shown.lateChild)); }));
        const QList<QPointer<QWidget>> before = widgetsOf(page);

        QList<double> uiMs;
        // Each run writes a different text, so the wait can't be met by the value of the run
        // before.
        for (int run = 1; run <= kRefreshes; ++run) {
            const QString text = base + QString::number(run);
            setText(table, column, id, text);
            // Started after the write, so that only the refresh and what follows from it are
            // measured.
            const double start = threadCpuMs();
            refreshAll(*container);
            ASSERT_TRUE(spinUntil([&] { return showsText(page, text); })) << text.toStdString();
            // The layout and paint the change posted are part of what it costs.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            uiMs.append(threadCpuMs() - start);
            // The old text must be gone, which rules out a new label put beside the old one.
            EXPECT_FALSE(showsText(page, base + QString::number(run - 1)));
        }
        std::sort(uiMs.begin(), uiMs.end());
        // The timings are printed and not checked, so a slow machine doesn't fail the test. A
        // failed wait leaves the test early, so all seven values are present here.
        std::cout << "[ detail ] " << shown.page << " page, refresh of one value: UI thread " << uiMs.at(kRefreshes / 2)
                  << " ms median, " << uiMs.first() << "-" << uiMs.last() << " ms" << std::endl;

        // Not one widget of the page was made again.
        const qsizetype gone = std::count_if(before.begin(), before.end(), [](const QPointer<QWidget>& w) { return !w; });
        EXPECT_EQ(gone, 0);
        // With none gone, an equal count means that none were added either, so it is the same set
        // of widgets.
        EXPECT_EQ(widgetsOf(page).size(), before.size());
    }
}

// Changes a value that is neither the focused button nor the scroll position, and checks that both
// come through the render.
TEST_F(DetailInPlace, ARefreshKeepsTheFocusedButtonAndWhereThePageWasScrolled)
{
    const Rental rental = rentalWithInvoice();
    window->resize(1280, 300); // shorter than the page, so that it scrolls
    settle();
    DetailScreen* page = openPage(QStringLiteral("/rentals/") + rental.id);
    ASSERT_TRUE(page);
    QWidget* cancel = tabTo(page, QStringLiteral("cancelRental"));
    ASSERT_TRUE(cancel);
    QScrollBar* bar = scrollOf(page)->verticalScrollBar();
    // Waits for a real scrolling range, so that the middle is clear of both ends: a maximum of 240
    // gives 120.
    ASSERT_TRUE(spinUntil([&] { return bar->maximum() > 100; })) << bar->maximum();
    // Set after the tabbing, because a scroll area may scroll by itself to bring a newly focused
    // widget into view.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    setText(QStringLiteral("rentals"), QStringLiteral("condition_out"), rental.id, QStringLiteral("Scratched lid"));
    refreshAll(*container);
    // The new text proves that the page has rendered; without it the checks below could pass on a
    // page that had done nothing yet.
    ASSERT_TRUE(spinUntil([&] { return showsText(page, QStringLiteral("Scratched lid")); }));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), cancel);
    EXPECT_EQ(bar->value(), scrolled);
}

// The counterpart of a kept button: here the button is replaced, and the new one under the same
// name must take over the focus.
TEST_F(DetailInPlace, AFocusedButtonBuiltAgainInAnotherKindHasTheFocusStill)
{
    const Invoice invoice = onDatabase([this](AppDatabase& db) { return seedInvoice(db, ann.id, {12000, 0}); });
    DetailScreen* page = openPage(QStringLiteral("/invoices/") + invoice.id);
    ASSERT_TRUE(page);
    auto* record = qobject_cast<QPushButton*>(tabTo(page, QStringLiteral("recordPayment")));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->text(), QStringLiteral("Record payment"));
    const QPointer<QPushButton> filled(record);

    // Paid in full: the filled button gives way to an outlined one.
    pay(invoice.id, 12000);
    refreshAll(*container);
    // Looks the button up by name on each try, since the one found earlier may be destroyed at any
    // point in the wait.
    ASSERT_TRUE(spinUntil([&] {
        auto* now = page->findChild<QPushButton*>(QStringLiteral("recordPayment"));
        return now && now->text() == QStringLiteral("Add payment / refund");
    }));
    settle();
    // Proves that the button really was replaced; had it survived, the focus check below would say
    // nothing about handing the focus over.
    EXPECT_FALSE(filled);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus, page->findChild<QPushButton*>(QStringLiteral("recordPayment")));
}

// Takes the invoice list of a customer from empty through adding, reordering and removing,
// comparing row objects as well as titles.
TEST_F(DetailInPlace, RowsThatComeAndGoShowInTheirOrderAndTheRowsThatStayAreKept)
{
    DetailScreen* page = openPage(QStringLiteral("/customers/") + ann.id);
    ASSERT_TRUE(page);
    ASSERT_TRUE(showsText(page, QStringLiteral("No invoices yet.")));
    // Top to bottom, as laid out.
    const auto rowsShown = [page] {
        QList<HistoryRow*> rows = page->findChildren<HistoryRow*>(QStringLiteral("invoiceRow"));
        // findChildren follows the object tree, not the screen, so the rows are sorted by their
        // vertical position.
        std::sort(rows.begin(), rows.end(), [](const HistoryRow* a, const HistoryRow* b) { return a->y() < b->y(); });
        return rows;
    };
    const auto invoiceRows = [&] {
        QStringList titles;
        for (const HistoryRow* row : rowsShown())
            titles << row->title();
        return titles;
    };
    // The day sets both the date and the total: 3 gives an invoice of 30.00 issued on 3 May, 9 one
    // of 90.00 on 9 May.
    const auto addInvoice = [this](int day) {
        return onDatabase([this, day](AppDatabase& db) {
            InvoiceSeed seed;
            seed.totalCents = 1000 * day;
            seed.issueDate = localTime(2025, 5, day);
            return seedInvoice(db, ann.id, seed);
        });
    };
    const Invoice older = addInvoice(3);
    refreshAll(*container);
    ASSERT_TRUE(spinUntil([&] { return invoiceRows() == QStringList{older.number}; }));
    EXPECT_FALSE(showsText(page, QStringLiteral("No invoices yet.")));
    const QPointer<HistoryRow> olderRow = page->findChild<HistoryRow*>(QStringLiteral("invoiceRow"));

    // Newest first: the new one stands above the one kept.
    const Invoice newer = addInvoice(9);
    refreshAll(*container);
    ASSERT_TRUE(spinUntil([&] {
        const QList<HistoryRow*> rows = rowsShown();
        // Until the layout has run, a new row can have the same y as the other, and their sorted
        // order would mean nothing.
        return rows.size() == 2 && rows.at(0)->y() != rows.at(1)->y();
    }));
    EXPECT_EQ(invoiceRows(), (QStringList{newer.number, older.number}));
    ASSERT_TRUE(olderRow);
    // Same object, one place further down: the kept row was moved and not made again.
    EXPECT_EQ(rowsShown().at(1), olderRow.data());
    EXPECT_EQ(page->findChild<SectionCard*>(QStringLiteral("invoicesSection"))->title(), QStringLiteral("Invoices (2)"));

    // A record that moves up takes its row with it.
    const QPointer<HistoryRow> newerRow = rowsShown().at(0);
    // The 20th is later than the newer invoice's 9th, so the two change places. The variable names
    // go on telling the dates they were seeded with.
    onDatabase([id = older.id](AppDatabase& db) {
        db.update(QStringLiteral("invoices"), {{QStringLiteral("issue_date"), QStringLiteral("2025-05-20T00:00:00.000")}},
                  QStringLiteral("id = ?"), {id});
    });
    refreshAll(*container);
    ASSERT_TRUE(spinUntil([&] { return invoiceRows() == QStringList{older.number, newer.number}; }))
        << invoiceRows().join(QLatin1Char(' ')).toStdString();
    // The titles alone would also match if two rows had stayed put and swapped their texts;
    // comparing pointers shows that the widgets themselves moved.
    EXPECT_EQ(rowsShown(), (QList<HistoryRow*>{olderRow.data(), newerRow.data()}));

    // The row of a record gone goes with it.
    onDatabase([id = newer.id](AppDatabase& db) { db.remove(QStringLiteral("invoices"), QStringLiteral("id = ?"), {id}); });
    refreshAll(*container);
    ASSERT_TRUE(spinUntil([&] { return invoiceRows().size() == 1; }));
    EXPECT_EQ(invoiceRows(), QStringList{older.number});
    // value(0) gives null for an empty list, which ends in a failed comparison.
    EXPECT_EQ(page->findChildren<HistoryRow*>(QStringLiteral("invoiceRow")).value(0), olderRow.data());
}

// When the first of two payment rows goes, the second moves from index 1 to 0. Its delete button
// must still act on its own payment and not on a position remembered from when it was made.
TEST_F(DetailInPlace, ARowKeptAfterAnotherLeftActsOnItsOwnRecord)
{
    const Invoice invoice = onDatabase([this](AppDatabase& db) { return seedInvoice(db, ann.id, {12000, 0}); });
    pay(invoice.id, 1000);
    pay(invoice.id, 2000);
    DetailScreen* page = openPage(QStringLiteral("/invoices/") + invoice.id);
    ASSERT_TRUE(page);
    // Reads the database and not the page, so it shows what was really deleted.
    const auto paymentsLeft = [&] {
        return onDatabase([id = invoice.id](AppDatabase& db) { return BillingRepository(db).paymentsFor(id); });
    };
    // Clicks the delete button at the index, then confirms in the dialog. A failed ASSERT leaves
    // only this lambda, and the test goes on to its next wait.
    const auto deleteRow = [&](int index) {
        const QList<QToolButton*> buttons = page->findChildren<QToolButton*>(QStringLiteral("deletePayment"));
        ASSERT_LT(index, buttons.size());
        clickInWindow(buttons.at(index));
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (dialog = window->findChild<AppDialog*>()) != nullptr; }));
        clickInWindow(dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")));
    };
    const QList<Payment> both = paymentsLeft();
    ASSERT_EQ(both.size(), 2);
    const QList<QToolButton*> buttons = page->findChildren<QToolButton*>(QStringLiteral("deletePayment"));
    ASSERT_EQ(buttons.size(), 2);
    // Watches the row that is to stay, through its button.
    const QPointer<QToolButton> second(buttons.at(1));

    deleteRow(0);
    ASSERT_TRUE(spinUntil([&] { return page->findChildren<QToolButton*>(QStringLiteral("deletePayment")).size() == 1; }));
    // The old dialog has to be gone first: the next deleteRow takes the first AppDialog it finds
    // and could click in the one still closing.
    ASSERT_TRUE(spinUntil([&] { return !window->findChild<AppDialog*>(); }));
    ASSERT_EQ(paymentsLeft().size(), 1);
    EXPECT_TRUE(second) << "the row that stays is the same";

    // Its delete is the remaining payment's.
    deleteRow(0);
    // Had the button acted on the payment already deleted, one payment would remain and this wait
    // would fail.
    ASSERT_TRUE(spinUntil([&] { return paymentsLeft().isEmpty(); }));
    ASSERT_TRUE(spinUntil([&] { return showsText(page, QStringLiteral("No payments recorded.")); }));
}

// An entry that starts reloading keeps its data: the page stands as it is and renders once
// the new value is in, at most once for each entry it reads.
TEST_F(DetailInPlace, APageRendersWhenNewValuesArriveNotWhenItsEntriesStartReloading)
{
    struct Change {
        const char* what;
        // Takes the rental as an argument because each case runs on a new one.
        std::function<void(const Rental&)> act;
        QString shown; // a text the page shows once the change is in
    };
    const QList<Change> changes{
        {"a refresh while shown",
         [this](const Rental& rental) {
             setText(QStringLiteral("rentals"), QStringLiteral("condition_out"), rental.id, QStringLiteral("Dented"));
             refreshAll(*container);
         },
         QStringLiteral("Dented")},
        {"a return, which uncovers the page",
         [this](const Rental& rental) {
             // Pushed on top rather than gone to, so that the rental's page stays underneath and
             // comes back once the return is complete.
             ASSERT_TRUE(router->push(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/return")));
             QPushButton* complete = nullptr;
             ASSERT_TRUE(spinUntil([&] {
                 // Looked up again on each try, as the return page may not have built its button
                 // yet.
                 complete = window->findChild<QPushButton*>(QStringLiteral("completeReturn"));
                 return complete && complete->isEnabled() && complete->isVisible();
             }));
             clickInWindow(complete);
         },
         QStringLiteral("Returned")},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const Rental rental = rentalWithInvoice();
        DetailScreen* page = openPage(QStringLiteral("/rentals/") + rental.id);
        ASSERT_TRUE(page);
        auto* details = container->providers().rentals().rentalDetailsProvider(rental.id);
        auto* agreement = container->providers().agreements().rentalAgreementProvider(rental.id);
        // Both entries the page reads must be at rest, by the running load as well as by the
        // state.
        const auto idle = [&] {
            return !details->isLoadRunning() && !details->state().isLoading() && !agreement->isLoadRunning()
                   && !agreement->state().isLoading();
        };
        // Counting starts only after the first load has ended, so its renders don't go into the
        // count.
        ASSERT_TRUE(spinUntil(idle));
        settle();
        int renders = 0;
        const QMetaObject::Connection counting = QObject::connect(page, &DetailScreen::rendered, [&] { ++renders; });

        change.act(rental);
        // The text alone isn't enough: it may show after one entry has arrived while the other
        // still loads, and the render for that one must be counted too.
        ASSERT_TRUE(spinUntil([&] { return router->currentPage() == page && showsText(page, change.shown) && idle(); }));
        settle();
        // The counting slot writes to a local variable of this loop turn, so it is cut off before
        // that variable goes out of scope.
        QObject::disconnect(counting);
        EXPECT_GE(renders, 1);
        // One render if both values are taken in together, two if they arrive apart. Rendering at
        // the start of each reload as well could make four.
        EXPECT_LE(renders, 2) << "the page reads two entries";
    }
}

// The cancel button is made while nothing is paid and kept through the refresh, so its message
// must use the amount paid at the time of the click.
TEST_F(DetailInPlace, CancellingARentalCountsWhatWasPaidSinceThePageWasShown)
{
    const Rental rental = rentalWithInvoice();
    DetailScreen* page = openPage(QStringLiteral("/rentals/") + rental.id);
    ASSERT_TRUE(page);
    const QPointer<QWidget> cancel = page->findChild<QPushButton*>(QStringLiteral("cancelRental"));
    ASSERT_TRUE(cancel);

    // rentalWithInvoice has set invoiceId, which makes the dereference valid.
    pay(*rental.invoiceId, 2500);
    refreshAll(*container);
    ASSERT_TRUE(spinUntil([&] { return showsText(page, QStringLiteral("USD25.00")); }));
    // The same button must have survived the refresh; with a new one, the test wouldn't show that
    // a kept button sees new amounts.
    ASSERT_TRUE(cancel);
    clickInWindow(cancel);
    auto* message = window->findChild<QLabel*>(QStringLiteral("confirmDialogMessage"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->text().contains(QStringLiteral("USD25.00 paid on this rental is refunded.")))
        << message->text().toStdString();
}

} // namespace
} // namespace tallimor::test

/*
 * Tests the customer list, the detail page and the editor, from what they show to what they store.
 * The first two tests call the tile functions directly; the rest seed the database, open a page
 * through the router and press its buttons as a user would. Pages load and save on the database
 * thread, so the tests wait with settle, spinUntil or the fixture's helpers before checking the
 * screen, and read the repository back to see what was written. Data changed behind an open page
 * reaches it through refreshAll. A fixed clock makes dates repeatable, and a held database thread
 * makes loading and saving long enough to observe.
 */
#include "screen_fixture.h"
#include "registry/customer_providers.h"

#include <QSet>

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "data/error_sentence.h"
#include "data/repositories/customer_repository.h"
#include "features/kit/async_view.h"
#include "features/kit/detail_parts.h"
#include "features/kit/paged_list_model.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_edit_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/customer_tiles.h"
#include "support/database_thread_hold.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/history_row.h"
#include "widgets/busy_button.h"
#include "widgets/empty_state.h"
#include "widgets/form_field.h"
#include "widgets/floating_action_button.h"
#include "widgets/money_text.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <random>
#include <sqlite3.h>

namespace tallimor::test {
namespace {

// A character here is what a reader sees as one, which may be several code units. Taking the first
// QChar would cut an emoji in half or lose a combining accent.
TEST(CustomerTile, AvatarIsTheFirstWholeCharacterUpperCased)
{
    const struct {
        QString name;
        QString letter;
    } cases[] = {
        {QStringLiteral("ada"), QStringLiteral("A")},
        {QStringLiteral("\u00e9mile Zola"), QStringLiteral("\u00c9")},         // precomposed é
        {QStringLiteral("e\u0301mile Zola"), QStringLiteral("E\u0301")},       // e + combining acute
        {QStringLiteral("\U0001F600 Smiles Inc"), QStringLiteral("\U0001F600")}, // outside the BMP: two code units
        {QStringLiteral("\U0001F469\u200D\U0001F527 crew"),                      // a joined emoji sequence
         QStringLiteral("\U0001F469\u200D\U0001F527")},
        {QStringLiteral("\U0001F1EB\U0001F1F7 Paris"), QStringLiteral("\U0001F1EB\U0001F1F7")}, // a flag
        {QStringLiteral(" leading blank"), QStringLiteral(" ")},
        {QString(), QStringLiteral("?")},
    };
    // An empty name falls back to "?", but a leading blank is kept as the letter: the name is not
    // trimmed here.
    for (const auto& c : cases)
        EXPECT_EQ(avatarLetter(c.name), c.letter) << c.name.toStdString();
}

TEST(CustomerTile, SubtitleAndBalancePill)
{
    // The separator has two blanks on either side of the bullet. It stands between the parts that
    // are present, so a missing phone leaves no doubled dot.
    const QString dot = QStringLiteral("  \u2022  ");
    // Builds a customer with a fixed id and name, so that the cases differ just in the parts of
    // the subtitle and the balance.
    const auto customer = [](const char* business, const char* phone, const char* email) {
        Customer c;
        c.id = QStringLiteral("c1");
        c.name = QStringLiteral("Ada");
        c.businessName = QString::fromUtf8(business);
        c.phone = QString::fromUtf8(phone);
        c.email = QString::fromUtf8(email);
        return c;
    };
    // Balances are in cents: 1 gives "Owes USD0.01" and 123456 gives "Owes USD1,234.56". Zero and
    // a negative balance such as -500 are nothing owed and get no pill.
    const struct {
        Customer customer;
        qint64 balance;
        QString subtitle;
        QString pill; // empty: no pill at all
    } cases[] = {
        {customer("", "", ""), 0, QString(), QString()},
        {customer("Acme", "", "a@b.c"), -500, QStringLiteral("Acme") + dot + QStringLiteral("a@b.c"), QString()},
        {customer("", "555-0100", ""), 1, QStringLiteral("555-0100"), QStringLiteral("Owes USD0.01")},
        {customer("Acme", "555-0100", "a@b.c"), 123456,
         QStringLiteral("Acme") + dot + QStringLiteral("555-0100") + dot + QStringLiteral("a@b.c"),
         QStringLiteral("Owes USD1,234.56")},
    };
    for (const auto& c : cases) {
        const CardTile tile = customerTile({c.customer, c.balance});
        SCOPED_TRACE(c.balance);
        EXPECT_EQ(tile.id, QStringLiteral("c1"));
        EXPECT_EQ(tile.title, QStringLiteral("Ada"));
        EXPECT_EQ(tile.leadingText, QStringLiteral("A"));
        EXPECT_EQ(tile.subtitle, c.subtitle);
        // No pill means no trailing part at all, not a pill with empty text.
        if (c.pill.isEmpty()) {
            EXPECT_EQ(tile.trailing, CardTile::Trailing::None);
        } else {
            EXPECT_EQ(tile.trailing, CardTile::Trailing::Pill);
            EXPECT_EQ(tile.trailingText, c.pill);
            // The owner's red on its pale tint in light mode.
            const ContainerColors pill = containerColors(tile.trailingTone, buildTallimorTheme(Brightness::Light));
            EXPECT_EQ(pill.accent, QColor(0xFFD32F2F));
            EXPECT_EQ(pill.container, QColor(0xFFFFEBEE));
        }
    }
}

// Shared steps for the customer pages: seeding, opening a page and waiting until it has loaded,
// and finding its sections and rows by object name.
class CustomerScreens : public ScreenTest {
protected:
    // Returns the customer as the repository created it, with the id that the tests need for
    // routes and look-ups.
    Customer addCustomer(const QString& name, const QString& business = {}, const QString& phone = {},
                         const QString& email = {})
    {
        Customer customer;
        customer.name = name;
        customer.businessName = business;
        customer.phone = phone;
        customer.email = email;
        return onDatabase([customer](AppDatabase& db) { return CustomerRepository(db).create(customer); });
    }

    // Waits until the list holds `count` rows and reads nothing more.
    bool listSettles(CustomerListScreen* screen, int count)
    {
        // All three conditions are needed: a list can be ready while it fetches more rows, and
        // idle while it still shows the rows of an earlier query.
        return spinUntil([&] {
            auto* model = screen->model();
            return model->status() == PagedListModelBase::Status::Ready && !model->isFetching()
                   && model->rowCount() == count;
        });
    }

    // Opens the customer's page over the list, as a tap on its row does, and waits until it
    // shows everything it watches.
    CustomerDetailScreen* openDetail(const QString& customerId)
    {
        EXPECT_TRUE(router->go(QStringLiteral("/customers")));
        // Pushed on top of the list rather than opened alone, so that going back from the page has
        // a list to return to.
        EXPECT_TRUE(router->push(QStringLiteral("/customers/") + customerId));
        settle();
        auto* screen = shownScreen<CustomerDetailScreen>();
        EXPECT_TRUE(screen);
        // The check above records the failure but does not stop this function, so the null page
        // must not be used further down.
        if (!screen)
            return nullptr;
        Providers& p = providers();
        // Data alone is not enough, since an entry may hold earlier data while it loads anew. The
        // parameter is auto because the providers below hold different types.
        const auto loaded = [](auto* entry) { return entry->state().hasData() && !entry->state().isLoading(); };
        // The page's face tells about the page as a whole; the balance, rentals and invoices load
        // on their own and are waited for one by one.
        EXPECT_TRUE(spinUntil([&] {
            return screen->body()->face() != AsyncView::Face::Loading && loaded(p.customers().customerProvider(customerId))
                   && loaded(p.customers().customerBalanceProvider(customerId)) && loaded(p.customers().customerRentalsProvider(customerId))
                   && loaded(p.customers().customerInvoicesProvider(customerId));
        }));
        return screen;
    }

    // A missing section gives a marker text, so the comparison fails with a readable message
    // instead of a crash on a null pointer.
    static QString sectionTitle(QWidget* screen, const char* name)
    {
        auto* section = screen->findChild<SectionCard*>(QString::fromLatin1(name));
        return section ? section->title() : QStringLiteral("<no section>");
    }

    // Gives the rows in the order findChildren finds them, which the tests on sorted rentals
    // compare with the expected order.
    static QList<HistoryRow*> rows(QWidget* screen, const char* name)
    {
        return screen->findChildren<HistoryRow*>(QString::fromLatin1(name));
    }

    // Matches the whole text of a label, not a part of it.
    static bool showsText(QWidget* screen, const QString& text)
    {
        const auto labels = screen->findChildren<QLabel*>();
        return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* label) { return label->text() == text; });
    }

    // Presses "Delete customer" and answers the question with `answer`.
    void pressDelete(CustomerDetailScreen* screen, const QString& answer)
    {
        // The ASSERTs here leave this helper but not the test that called it, so callers check the
        // outcome themselves.
        auto* remove = screen->findChild<QPushButton*>(QStringLiteral("deleteCustomer"));
        ASSERT_TRUE(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        settle();
        // Takes the first dialog found under the window, so the question of an earlier call has to
        // be gone before this is used again.
        auto* dialog = window->findChild<AppDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title(), QStringLiteral("Delete customer?"));
        EXPECT_TRUE(showsText(dialog, QStringLiteral("Blocked if the customer has rentals or invoices. Otherwise this "
                                                     "cannot be undone.")));
        QPushButton* button = nullptr;
        // The button is picked by its visible text, so the answer must be spelled as on the
        // dialog: "Delete" or "Cancel".
        for (QPushButton* each : dialog->findChildren<QPushButton*>()) {
            if (each->text() == answer)
                button = each;
        }
        ASSERT_TRUE(button) << answer.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Waits until the editor shows its form (an existing customer has loaded).
    static bool formShown(CustomerEditScreen* screen)
    {
        return spinUntil([&] { return screen->body()->face() == AsyncView::Face::Content; });
    }

    // Asks the database and not the screen, so a page that merely closed does not count as a
    // deletion.
    bool customerExists(const QString& id)
    {
        return onDatabase([id](AppDatabase& db) { return CustomerRepository(db).byId(id); }).has_value();
    }
};

TEST_F(CustomerScreens, SearchGoesToTheQueryAndNoMatchShowsTheEmptyState)
{
    addCustomer(QStringLiteral("Ada Lovelace"), QStringLiteral("Analytical Engines"), QStringLiteral("555-0100"));
    addCustomer(QStringLiteral("Bob Builder"), {}, {}, QStringLiteral("bob@example.com"));
    auto* screen = open<CustomerListScreen>(QStringLiteral("/customers"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 2));
    EXPECT_FALSE(screen->search().has_value());

    // Each search but the last hits a different column of one customer. The last matches nobody
    // and leaves the list empty for the checks after the loop.
    const struct {
        QString typed;
        QStringList names;
    } searches[] = {
        {QStringLiteral("engines"), {QStringLiteral("Ada Lovelace")}}, // the business name
        {QStringLiteral("0100"), {QStringLiteral("Ada Lovelace")}},    // part of the phone
        {QStringLiteral("example"), {QStringLiteral("Bob Builder")}},  // part of the e-mail
        {QStringLiteral("zzz"), {}},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.typed.toStdString());
        // The field is emptied first, or the new text would be added to the old search.
        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), search.typed);
        ASSERT_TRUE(listSettles(screen, int(search.names.size())));
        // What was typed is the query itself, without a change to the text.
        EXPECT_EQ(screen->search(), std::optional<QString>(search.typed));
        QStringList names;
        for (int row = 0; row < screen->model()->rowCount(); ++row)
            names << screen->model()->recordAt(row).customer.name;
        EXPECT_EQ(names, search.names);
    }
    // Rests on "zzz" being the last search above.
    EXPECT_EQ(screen->body()->face(), AsyncView::Face::Empty);
    EXPECT_EQ(screen->body()->emptyState()->title(), QStringLiteral("No customers yet"));
    EXPECT_EQ(screen->body()->emptyState()->message(),
              QStringLiteral("Customers are created automatically during checkout, or you can add them here."));
    EXPECT_TRUE(screen->body()->emptyState()->findChildren<QPushButton*>().isEmpty());

    // An emptied box is no search at all.
    screen->searchField()->clear();
    ASSERT_TRUE(listSettles(screen, 2));
    EXPECT_FALSE(screen->search().has_value());
}

TEST_F(CustomerScreens, ListRowsCarryTheirBalanceAndOpenTheCustomer)
{
    const Customer owes = addCustomer(QStringLiteral("Owes money"));
    const Customer refunded = addCustomer(QStringLiteral("Refunded only"));
    const Customer even = addCustomer(QStringLiteral("Settled"));
    // The first two numbers are the total and the amount paid. The first customer owes 10000 -
    // 4000 = 6000 cents, shown as USD60.00. The refunded invoice has nothing paid on it, yet it is
    // not a debt.
    onDatabase([&](AppDatabase& db) {
        seedInvoice(db, owes.id, {10000, 4000, InvoiceStatus::partial});
        seedInvoice(db, refunded.id, {5000, 0, InvoiceStatus::refunded});
        seedInvoice(db, even.id, {2500, 2500, InvoiceStatus::paid});
    });
    auto* screen = open<CustomerListScreen>(QStringLiteral("/customers"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(listSettles(screen, 3));
    const auto pillOf = [&](const Customer& customer) {
        // The row is found by the customer's id, so the check does not depend on how the list is
        // sorted.
        const QModelIndex index = screen->model()->index(screen->model()->rowOf(customer.id));
        return index.data(kCardTileRole).value<CardTile>().trailingText;
    };
    EXPECT_EQ(pillOf(owes), QStringLiteral("Owes USD60.00"));
    EXPECT_EQ(pillOf(refunded), QString());
    EXPECT_EQ(pillOf(even), QString());

    // A payment elsewhere reaches the row on the next refresh.
    onDatabase([&](AppDatabase& db) {
        // Written past the repository, so no screen hears of it until refreshAll below.
        db.execute(QStringLiteral("UPDATE invoices SET paid_cents = total_cents WHERE customer_id = ?"), {owes.id});
    });
    refreshAll(*container);
    // The old pill stays until the list has read its rows again, so this has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return pillOf(owes).isEmpty(); }));

    QListView* list = screen->listView();
    // The rows are painted by the view and are no widgets of their own. The click goes to the
    // viewport, at the middle of the row's rectangle in viewport coordinates.
    const QRect place = list->visualRect(screen->model()->index(screen->model()->rowOf(even.id)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/") + even.id);
    EXPECT_TRUE(shownScreen<CustomerDetailScreen>());

    router->go(QStringLiteral("/customers"));
    settle();
    // The list is looked up again after the navigation, as the page shown now need not be the one
    // from before.
    QTest::mouseClick(shownScreen<CustomerListScreen>()->floatingButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/new"));
}

TEST_F(CustomerScreens, DetailListsTheFirstTenRentalsAndCountsThemAll)
{
    const Customer customer = addCustomer(QStringLiteral("Frequent renter"));
    QList<QDateTime> dues;
    for (int day = 1; day <= 12; ++day)
        dues << localTime(2025, 6, day, 17);
    // The rentals are stored out of order, so the order on screen has to come from the due dates.
    // The fixed seed makes a failure repeatable.
    std::shuffle(dues.begin(), dues.end(), std::mt19937(7));
    onDatabase([&](AppDatabase& db) {
        for (const QDateTime& due : dues)
            seedRental(db, customer.id, due, RentalStatus::completed);
        // Someone else's rental, due before all of them, is not this customer's history.
        seedRental(db, seedCustomer(db, QStringLiteral("Other")).id, localTime(2025, 5, 1, 17));
    });
    auto* screen = openDetail(customer.id);
    ASSERT_TRUE(screen);
    // The title counts all 12 rentals while the rows stop at 10, so the count cannot be taken from
    // the rows.
    EXPECT_EQ(sectionTitle(screen, "rentalsSection"), QStringLiteral("Rentals (12)"));
    QStringList titles;
    for (const HistoryRow* row : rows(screen, "rentalRow"))
        titles << row->title();
    QStringList earliest;
    // The first ten due days, June 1 to 10, are expected: the list is cut after sorting, and June
    // 11 and 12 are left out.
    for (int day = 1; day <= 10; ++day)
        earliest << QStringLiteral("Due ") + dates::formatDate(localTime(2025, 6, day));
    EXPECT_EQ(titles, earliest);
    // The list above is built with the same formatDate as the page may use. This literal pins down
    // the wording itself.
    EXPECT_EQ(titles.first(), QStringLiteral("Due Jun 1, 2025"));

    EXPECT_EQ(sectionTitle(screen, "invoicesSection"), QStringLiteral("Invoices (0)"));
    EXPECT_TRUE(showsText(screen, QStringLiteral("No invoices yet.")));
    // With no invoices there is no balance, so the card is missing altogether and does not show a
    // zero.
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("outstandingBalance")));
}

TEST_F(CustomerScreens, RentalRowsShowStatusIconAndOverdueInRed)
{
    // Today is May 10, which puts May 4 and May 6 in the past and May 20 in the future.
    const ScopedFixedClock now(localTime(2025, 5, 10, 12));
    const Customer customer = addCustomer(QStringLiteral("Late returner"));
    Rental overdue, current, completed;
    onDatabase([&](AppDatabase& db) {
        overdue = seedRental(db, customer.id, localTime(2025, 5, 4, 17), RentalStatus::active);
        completed = seedRental(db, customer.id, localTime(2025, 5, 6, 17), RentalStatus::completed);
        current = seedRental(db, customer.id, localTime(2025, 5, 20, 17), RentalStatus::active);
    });
    auto* screen = openDetail(customer.id);
    ASSERT_TRUE(screen);
    const QList<HistoryRow*> shown = rows(screen, "rentalRow");
    ASSERT_EQ(shown.size(), 3);
    // Despite the variable's name this is the scheme's onSurfaceVariant, the colour of an ordinary
    // status line.
    const QColor outline = scheme().onSurfaceVariant;
    const struct {
        QString title;
        QString icon;
        QString status;
        QColor color;
    } expected[] = {
        {QStringLiteral("Due May 4, 2025"), QStringLiteral("event_available"), QStringLiteral("Active"), QColor(0xFFD32F2F)},
        {QStringLiteral("Due May 6, 2025"), QStringLiteral("check_circle"), QStringLiteral("Completed"), outline},
        {QStringLiteral("Due May 20, 2025"), QStringLiteral("event_available"), QStringLiteral("Active"), outline},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->title(), expected[i].title);
        EXPECT_EQ(shown[i]->leadingIcon(), expected[i].icon);
        EXPECT_EQ(shown[i]->subtitle(), expected[i].status);
        EXPECT_EQ(shown[i]->subtitleColor(), expected[i].color);
    }
    QTest::mouseClick(shown[0], Qt::LeftButton);
    settle();
    // The first row is the overdue rental, the earliest due, so its id is the one expected in the
    // route.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/") + overdue.id);
}

TEST_F(CustomerScreens, BalanceCardShowsOnlyWhatIsOwed)
{
    // The clock is not fixed in this test. The part-paid invoice is due in 2099, so that its chip
    // reads "Partial" and does not turn to "Overdue".
    const struct {
        const char* name;
        InvoiceSeed invoice;
        QString amount; // empty: no card
        QString chip;
    } cases[] = {
        {"Owes part", {10000, 4000, InvoiceStatus::partial, localTime(2025, 5, 1), localTime(2099, 1, 1)},
         QStringLiteral("USD60.00"), QStringLiteral("Partial")},
        {"Paid up", {2500, 2500, InvoiceStatus::paid}, QString(), QStringLiteral("Paid")},
        {"Refunded", {5000, 0, InvoiceStatus::refunded}, QString(), QStringLiteral("Refunded")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has a customer of its own, so the expected count of one invoice holds each
        // time round.
        const Customer customer = addCustomer(QString::fromLatin1(c.name));
        const Invoice invoice = onDatabase([&](AppDatabase& db) { return seedInvoice(db, customer.id, c.invoice); });
        refreshAll(*container); // as every change does: the invoice list was read for the case before
        auto* screen = openDetail(customer.id);
        ASSERT_TRUE(screen);
        auto* card = screen->findChild<QWidget*>(QStringLiteral("outstandingBalance"));
        // The paid and the refunded invoice both leave nothing owed, so neither brings up the
        // card.
        if (c.amount.isEmpty()) {
            EXPECT_FALSE(card);
        } else {
            ASSERT_TRUE(card);
            EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("outstandingBalanceAmount"))->text(), c.amount);
            EXPECT_TRUE(showsText(card, QStringLiteral("Outstanding balance")));
        }
        EXPECT_EQ(sectionTitle(screen, "invoicesSection"), QStringLiteral("Invoices (1)"));
        const QList<HistoryRow*> shown = rows(screen, "invoiceRow");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->title(), invoice.number);
        EXPECT_EQ(shown[0]->subtitle(), QStringLiteral("May 1, 2025"));
        // The row shows the invoice's total, 10000 cents for the part-paid one, while the card
        // above shows the 6000 still open.
        EXPECT_EQ(shown[0]->findChild<MoneyText*>()->cents(), c.invoice.totalCents);
        EXPECT_EQ(shown[0]->findChild<StatusChip*>()->label(), c.chip);
        EXPECT_TRUE(showsText(screen, QStringLiteral("No rentals yet.")));
    }
}

// Both invoices are stored "sent": the rows show what they have become since, a due day
// gone by and a payment in full, not the stored word.
TEST_F(CustomerScreens, InvoiceRowsShowTheDerivedStatusNotTheStoredOne)
{
    // May 20 is five days after both due dates, so the two invoices differ in their payment alone.
    const ScopedFixedClock now(localTime(2025, 5, 20, 12));
    const Customer customer = addCustomer(QStringLiteral("Slow payer"));
    onDatabase([&](AppDatabase& db) {
        seedInvoice(db, customer.id, {7000, 0, InvoiceStatus::sent, localTime(2025, 5, 1), localTime(2025, 5, 15)});
        seedInvoice(db, customer.id, {3000, 3000, InvoiceStatus::sent, localTime(2025, 5, 2), localTime(2025, 5, 15)});
    });
    auto* screen = openDetail(customer.id);
    ASSERT_TRUE(screen);
    // Keyed by the total, which is different for the two invoices, so the order of the rows plays
    // no part.
    std::map<qint64, std::string> chipByTotal;
    for (const HistoryRow* row : rows(screen, "invoiceRow"))
        chipByTotal[row->findChild<MoneyText*>()->cents()] = row->findChild<StatusChip*>()->label().toStdString();
    // Payment goes before lateness: the invoice paid in full reads "Paid" although its due day has
    // passed as well.
    EXPECT_EQ(chipByTotal, (std::map<qint64, std::string>{{7000, "Overdue"}, {3000, "Paid"}}));

    // Chips of different widths: the totals before them still end at one right edge.
    QSet<int> rightEdges;
    for (const HistoryRow* row : rows(screen, "invoiceRow")) {
        const MoneyText* total = row->findChild<MoneyText*>();
        // The right edge is mapped from the label into the page's coordinates. Within their own
        // rows the edges could not be compared.
        rightEdges << total->mapTo(screen, QPoint(total->width(), 0)).x();
    }
    // A set drops duplicates, so one value left means that the edges are all the same.
    EXPECT_EQ(rightEdges.size(), 1);
}

TEST_F(CustomerScreens, ContactRowsDashEmptyValuesAndNotesShowOnlyWhenPresent)
{
    // E-mail and address are left unset on purpose: they are the values expected as dashes further
    // down.
    Customer full;
    full.name = QStringLiteral("Grace Hopper");
    full.businessName = QStringLiteral("Navy Yard");
    full.phone = QStringLiteral("555-0199");
    full.notes = QStringLiteral("Prefers mornings");
    // Assigned back from the repository, because the page is opened by the id given there.
    full = onDatabase([full](AppDatabase& db) { return CustomerRepository(db).create(full); });
    auto* screen = openDetail(full.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("customerName"))->text(), full.name);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("customerBusinessName"))->text(), full.businessName);
    auto* contact = screen->findChild<SectionCard*>(QStringLiteral("contactSection"));
    ASSERT_TRUE(contact);
    QStringList texts;
    for (const QLabel* label : contact->child()->findChildren<QLabel*>())
        texts << label->text();
    // Names and values alternate, in the order of the card. An empty value keeps its row and shows
    // an em dash.
    EXPECT_EQ(texts, QStringList({"Phone", "555-0199", "Email", "\u2014", "Address", "\u2014"}));
    EXPECT_TRUE(screen->findChild<SectionCard*>(QStringLiteral("notesSection")));

    // The opposite case, a customer with nothing but a name: the business name and the notes are
    // left out entirely, not dashed.
    const Customer bare = addCustomer(QStringLiteral("Bare"));
    // openDetail goes back to the list first, so the earlier page must not be used after this.
    screen = openDetail(bare.id);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("customerBusinessName")));
    EXPECT_FALSE(screen->findChild<SectionCard*>(QStringLiteral("notesSection")));

    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("editCustomer")), Qt::LeftButton);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/") + bare.id + QStringLiteral("/edit"));
}

TEST_F(CustomerScreens, NewCustomerNeedsANameThenSavesTrimmedAndGoesBack)
{
    // Fixed so that the creation time of the stored customer can be compared exactly at the end.
    const ScopedFixedClock now(localTime(2025, 5, 10, 9, 30));
    auto* list = open<CustomerListScreen>(QStringLiteral("/customers"));
    ASSERT_TRUE(list);
    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    settle();
    auto* screen = shownScreen<CustomerEditScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("New customer"));
    ASSERT_TRUE(formShown(screen));

    // The fields, top to bottom, all empty.
    QList<FormField*> fields = screen->findChildren<FormField*>();
    // findChildren follows the tree of objects, not the layout. Sorting by the vertical position
    // within the page gives the order a reader sees.
    std::sort(fields.begin(), fields.end(),
              [screen](FormField* a, FormField* b) { return a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y(); });
    QStringList labels;
    for (const FormField* each : fields) {
        labels << each->label();
        EXPECT_EQ(each->text(), QString()) << each->label().toStdString();
    }
    EXPECT_EQ(labels, QStringList({"Name *", "Business name (optional)", "Phone", "Email", "Address", "Notes"}));
    // A plain text edit takes several lines, which the address and the notes need.
    EXPECT_TRUE(field(screen, "addressField")->plainTextEdit());
    EXPECT_TRUE(field(screen, "notesField")->plainTextEdit());

    // Blanks are no name: the field says so and nothing is written.
    retype(field(screen, "nameField"), QStringLiteral("   "));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(field(screen, "nameField")->error(), QStringLiteral("Required"));
    // A refused form stays open, and its button is not left busy, so the owner can correct the
    // name and press again.
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_FALSE(screen->saveButton()->isBusy());

    // The blanks around the values are there to be trimmed; the stored customer below has none of
    // them.
    retype(field(screen, "nameField"), QStringLiteral("  Ada Lovelace "));
    retype(field(screen, "businessNameField"), QStringLiteral(" Analytical Engines "));
    retype(field(screen, "phoneField"), QStringLiteral("555-0100 "));
    retype(field(screen, "emailField"), QStringLiteral(" ada@example.com"));
    // The line break in the middle belongs to the address and is kept. The blanks and the break at
    // the ends go.
    field(screen, "addressField")->plainTextEdit()->setPlainText(QStringLiteral(" 1 Engine Way\nLondon \n"));
    // Notes of nothing but blanks are stored as empty text.
    field(screen, "notesField")->plainTextEdit()->setPlainText(QStringLiteral("  "));
    // Typing a new name takes the error away at once, without another press of save.
    EXPECT_FALSE(field(screen, "nameField")->hasError());
    {
        // Holding the database thread keeps the save under way, so that the busy state can be
        // seen. It is let go at the end of the block.
        const DatabaseThreadHold held(database()); // the write waits behind it
        // Saves through the other control, "saveAction", and not the button used above. While the
        // write waits, both show it: one is busy, the other disabled, so a second press cannot
        // store the customer twice.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAction")), Qt::LeftButton);
        settle();
        EXPECT_TRUE(screen->saveButton()->isBusy());
        EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("saveAction"))->isEnabled());
    }
    // The editor was opened from the list, so a finished save leads back there.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/customers"); }));

    const QList<Customer> stored = onDatabase([](AppDatabase& db) { return CustomerRepository(db).all(); });
    // Two presses, one customer: the first, with the blank name, stored nothing.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored[0].id.isEmpty());
    EXPECT_EQ(stored[0].name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(stored[0].businessName, QStringLiteral("Analytical Engines"));
    EXPECT_EQ(stored[0].phone, QStringLiteral("555-0100"));
    EXPECT_EQ(stored[0].email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(stored[0].address, QStringLiteral("1 Engine Way\nLondon"));
    EXPECT_EQ(stored[0].notes, QString());
    EXPECT_EQ(stored[0].createdAt, localTime(2025, 5, 10, 9, 30));
    // The list behind it has read the new row.
    EXPECT_TRUE(listSettles(shownScreen<CustomerListScreen>(), 1));
}

TEST_F(CustomerScreens, TextFieldsKeepTheirBoundsAndANameOfControlCharactersIsNone)
{
    router->go(QStringLiteral("/customers"));
    router->push(QStringLiteral("/customers/new"));
    settle();
    auto* screen = shownScreen<CustomerEditScreen>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(formShown(screen));
    // True as long as no customer is stored. It is handed to the length check, which can thus tell
    // that a text over the limit was not saved.
    const auto none = [&] { return onDatabase([](AppDatabase& db) { return CustomerRepository(db).all(); }).isEmpty(); };
    // A name is required, so without one the form would be refused for that reason and not for the
    // length of a field.
    typeInto(field(screen, "nameField"), QStringLiteral("Ada"));
    // The helper's own ASSERTs end the helper only; the macro around it ends this test as well.
    ASSERT_NO_FATAL_FAILURE(expectLengthBounds(screen, screen->saveButton(),
                                               {{"nameField", 200},
                                                {"businessNameField", 200},
                                                {"phoneField", 50},
                                                {"emailField", 254},
                                                {"addressField", 500},
                                                {"notesField", 5000}},
                                               none));
    // A null character and an escape: the text is not empty in length, but it has nothing that can
    // be read as a name.
    pasteInto(field(screen, "nameField"), QString(QChar(0)) + QStringLiteral("\x1b"));
    // A successful save closes the editor and may delete it. The QPointer turns null then, where
    // the plain pointer would dangle.
    const QPointer<CustomerEditScreen> stays(screen);
    clickInWindow(screen->saveButton());
    drain();
    ASSERT_TRUE(stays) << "a name of control characters was saved";
    EXPECT_EQ(field(screen, "nameField")->error(), QStringLiteral("Required"));
    EXPECT_TRUE(none());
}

TEST_F(CustomerScreens, EditLoadsTheCustomerAndUpdatesItKeepingIdAndCreationTime)
{
    Customer original;
    original.name = QStringLiteral("Grace Hopper");
    original.businessName = QStringLiteral("Navy Yard");
    original.phone = QStringLiteral("555-0199");
    original.email = QStringLiteral("grace@example.com");
    original.address = QStringLiteral("Arlington");
    original.notes = QStringLiteral("Prefers mornings");
    // Takes over the stored record with its id and creation time, against which the edited one is
    // compared.
    original = onDatabase([original](AppDatabase& db) { return CustomerRepository(db).create(original); });
    auto* detail = openDetail(original.id);
    ASSERT_TRUE(detail);

    // Declared outside the block because the page is used after the database thread has been let
    // go.
    CustomerEditScreen* screen = nullptr;
    {
        // Without the hold the customer might be loaded before the test looks, and the loading
        // face could not be relied on.
        const DatabaseThreadHold held(database()); // the editor's read waits behind it
        QTest::mouseClick(detail->findChild<QToolButton*>(QStringLiteral("editCustomer")), Qt::LeftButton);
        settle();
        screen = shownScreen<CustomerEditScreen>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Edit customer"));
        EXPECT_EQ(screen->body()->face(), AsyncView::Face::Loading);
    }
    ASSERT_TRUE(formShown(screen));
    const struct {
        const char* field;
        QString loaded;
    } loaded[] = {
        {"nameField", original.name},   {"businessNameField", original.businessName}, {"phoneField", original.phone},
        {"emailField", original.email}, {"addressField", original.address},           {"notesField", original.notes},
    };
    // All six fields are compared, since a field that is not loaded would be saved back empty and
    // wipe the stored value.
    for (const auto& each : loaded)
        EXPECT_EQ(field(screen, each.field)->text(), each.loaded) << each.field;

    retype(field(screen, "nameField"), QStringLiteral("Grace Brewster Hopper "));
    // Clearing a field has to clear the stored value too, and not be taken as "unchanged".
    retype(field(screen, "businessNameField"), QString());
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // Compares the page itself and not just the route: the editor closes onto the same detail page
    // that opened it.
    ASSERT_TRUE(spinUntil([&] { return router->currentPage() == detail; }));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/") + original.id);

    // Starts from the stored original and changes the two edited values. Comparing whole records
    // shows that the id, the creation time and the other fields stayed as they were.
    Customer expected = original;
    expected.name = QStringLiteral("Grace Brewster Hopper");
    expected.businessName.clear();
    EXPECT_EQ(onDatabase([&](AppDatabase& db) { return CustomerRepository(db).byId(original.id); }), expected);
    // The open detail page reads the customer again after the save. The label is looked up on each
    // turn, since the page may build it anew.
    ASSERT_TRUE(spinUntil([&] {
        auto* name = detail->findChild<QLabel*>(QStringLiteral("customerName"));
        return name && name->text() == expected.name;
    }));
}

TEST_F(CustomerScreens, EditOfAMissingCustomerStartsEmptyAndCreatesNothing)
{
    ASSERT_TRUE(router->go(QStringLiteral("/customers")));
    // No customer has the id "gone", as when one is deleted while a link to it remains.
    ASSERT_TRUE(router->push(QStringLiteral("/customers/gone/edit")));
    auto* screen = shownScreen<CustomerEditScreen>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(formShown(screen));
    // The form comes up blank instead of staying on the loading face or showing an error.
    EXPECT_EQ(field(screen, "nameField")->text(), QString());
    retype(field(screen, "nameField"), QStringLiteral("Someone"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // Saving closes the editor even though there is no row to update, and the count below shows
    // that none was added in its place.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/customers"); }));
    EXPECT_EQ(onDatabase([](AppDatabase& db) { return countRows(db, QStringLiteral("customers")); }), 0);
}

TEST_F(CustomerScreens, FailedSaveKeepsTheEditorOpenAndSaysWhy)
{
    // The trigger makes every insert into customers fail inside SQLite, so the save meets a real
    // database error. It is created before the editor opens and ends with
    // SQLITE_CONSTRAINT_TRIGGER, the code used for the expected sentence.
    onDatabase([](AppDatabase& db) {
        db.execute(QStringLiteral("CREATE TRIGGER refuse_customers BEFORE INSERT ON customers "
                                  "BEGIN SELECT RAISE(ABORT, 'customers are closed'); END"));
    });
    ASSERT_TRUE(router->go(QStringLiteral("/customers")));
    ASSERT_TRUE(router->push(QStringLiteral("/customers/new")));
    auto* screen = shownScreen<CustomerEditScreen>();
    ASSERT_TRUE(screen);
    retype(field(screen, "nameField"), QStringLiteral("Ada"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    // The trigger's own words are SQLite's text: the owner reads the plain sentence.
    EXPECT_EQ(snackText(), databaseErrorSentence(SQLITE_CONSTRAINT_TRIGGER));
    // After a failure the page stays, the button is ready again and the typed name is kept, so the
    // owner can retry without typing it anew.
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_FALSE(screen->saveButton()->isBusy());
    EXPECT_EQ(field(screen, "nameField")->text(), QStringLiteral("Ada"));
}

TEST_F(CustomerScreens, DetailOfAMissingCustomerSaysSo)
{
    auto* screen = open<CustomerDetailScreen>(QStringLiteral("/customers/no-such-id"));
    ASSERT_TRUE(screen);
    // A customer that does not exist is an empty result and not an error, so the page shows its
    // empty face.
    ASSERT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Empty; }));
    EXPECT_EQ(screen->body()->emptyState()->title(), QStringLiteral("Customer not found"));
}

TEST_F(CustomerScreens, DeleteWithHistoryOnFileIsBlockedOnScreen)
{
    // The invoice is refunded and nothing is owed on it, but it is still history and blocks the
    // deletion.
    const Customer customer = addCustomer(QStringLiteral("Refunded buyer"));
    const Invoice invoice = onDatabase(
        [&](AppDatabase& db) { return seedInvoice(db, customer.id, {5000, 0, InvoiceStatus::refunded}); });
    auto* screen = openDetail(customer.id);
    ASSERT_TRUE(screen);
    pressDelete(screen, QStringLiteral("Delete"));
    // openDetail has already waited for the customer's invoices, so the page can answer from them
    // by the time pressDelete returns.
    EXPECT_EQ(snackText(), QStringLiteral("Cannot delete: customer has history on file."));
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_TRUE(customerExists(customer.id));

    const QList<HistoryRow*> invoices = rows(screen, "invoiceRow");
    ASSERT_EQ(invoices.size(), 1);
    // The row still opens its invoice after the refusal, so the page has stayed usable.
    QTest::mouseClick(invoices[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/invoices/") + invoice.id);
}

TEST_F(CustomerScreens, ConfirmedDeleteRemovesTheCustomerAndGoesBack)
{
    const Customer customer = addCustomer(QStringLiteral("Short stay"));
    auto* screen = openDetail(customer.id);
    ASSERT_TRUE(screen);

    // Cancelling comes first and must change nothing. The same page is then used for the real
    // deletion.
    pressDelete(screen, QStringLiteral("Cancel"));
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_TRUE(customerExists(customer.id));

    pressDelete(screen, QStringLiteral("Delete"));
    // The deletion runs on the database thread, and the page leaves when it is done, so the route
    // tells when to look at the database.
    ASSERT_TRUE(spinUntil([&] { return router->currentLocation() == QStringLiteral("/customers"); }));
    EXPECT_FALSE(customerExists(customer.id));
    auto* list = shownScreen<CustomerListScreen>();
    ASSERT_TRUE(list);
    // The list beneath has to read its rows again; otherwise it would still offer the deleted
    // customer.
    EXPECT_TRUE(listSettles(list, 0));
}

TEST_F(CustomerScreens, DeleteTheDatabaseRefusesKeepsTheCustomerAndSaysWhy)
{
    // A signed agreement names the customer, on someone else's rental: the page sees no history.
    const Customer customer = addCustomer(QStringLiteral("Signed once"));
    // The rental belongs to "Renter" and only the agreement names this customer. The page's check
    // finds no rentals or invoices and lets the deletion through, and it is the database that
    // refuses.
    onDatabase([&](AppDatabase& db) {
        const Rental rental = seedRental(db, seedCustomer(db, QStringLiteral("Renter")).id);
        seedSignedAgreement(db, rental.id, customer.id);
    });
    auto* screen = openDetail(customer.id);
    ASSERT_TRUE(screen);
    pressDelete(screen, QStringLiteral("Delete"));
    // This answer comes from the database after the attempt, so unlike the page's own refusal it
    // has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("This customer has rentals, reservations, sales, invoices or agreements on file, so they "
                                          "cannot be deleted. Keep them and edit their details instead."));
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_TRUE(customerExists(customer.id));
    // The button comes back after the refused attempt, which may be later than the message, hence
    // the wait.
    ASSERT_TRUE(spinUntil([&] { return screen->findChild<QPushButton*>(QStringLiteral("deleteCustomer"))->isEnabled(); }));
}

} // namespace
} // namespace tallimor::test

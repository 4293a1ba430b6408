// The rental list's tabs: each is one keyset query over the stored due dates, read as they
// stand on the day given, with the customer's name and the line count in the same read.
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Members are built in the order they are declared, and the later ones use the earlier: db refers
// into temp, the repositories take db, and ann is inserted through it. Moving one up would use
// something not yet built.
struct Listing {
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
    RentalRepository rentals{db, inventory, billing, settings};
    Customer ann = seedCustomer(db, QStringLiteral("Ann Lee"));
    // The day is handed to page() explicitly, so these tests need no fixed clock.
    const QDate today{2025, 5, 10};

    // Seeds a rental due so many days from 10 May and remembers its label. The day number is a
    // plain sum, so the offset must stay between -9 and 21 to remain in May.
    QString rent(const QString& label, int dueInDays, RentalStatus status = RentalStatus::active, int hour = 12)
    {
        const Rental rental = seedRental(db, ann.id, localTime(2025, 5, 10 + dueInDays, hour), status);
        names.insert(rental.id, label);
        return rental.id;
    }

    // Turns the ids of one page back into labels, which makes a failed comparison readable. The
    // limit of 200 is far above what is seeded, so one page holds the whole tab.
    QStringList tab(RentalListTab which)
    {
        QStringList labels;
        for (const RentalListEntry& entry : rentals.page(which, today, std::nullopt, 200))
            labels << names.value(entry.rental.id);
        return labels;
    }

    QHash<QString, QString> names;
};

TEST(RentalListing, EachTabHoldsItsRentalsInDueOrderAsTheyStandToday)
{
    Listing shop;
    // The active rentals are entered from latest to earliest, so a list in entry order could not
    // pass for one in due order.
    shop.rent(QStringLiteral("due in four days"), 4);
    shop.rent(QStringLiteral("due in three days, late evening"), 3, RentalStatus::active, 23);
    shop.rent(QStringLiteral("due today, early"), 0, RentalStatus::active, 0);
    shop.rent(QStringLiteral("due yesterday, late"), -1, RentalStatus::active, 23);
    shop.rent(QStringLiteral("due a week ago"), -7);
    shop.rent(QStringLiteral("returned"), -2, RentalStatus::completed);
    shop.rent(QStringLiteral("cancelled"), 1, RentalStatus::cancelled);

    struct Case {
        RentalListTab tab;
        QStringList expected;
    };
    // The active tab holds the overdue ones as well, and the cancelled rental shows up in none of
    // the four. Due soon goes by date: 13 May at 23:00 is in, 14 May is out.
    const Case cases[] = {
        {RentalListTab::active,
         {"due a week ago", "due yesterday, late", "due today, early", "due in three days, late evening",
          "due in four days"}},
        // Due today up to three days ahead, never an overdue one.
        {RentalListTab::dueSoon, {"due today, early", "due in three days, late evening"}},
        // Overdue once the due day has passed, however late in that day it was due.
        {RentalListTab::overdue, {"due a week ago", "due yesterday, late"}},
        {RentalListTab::completed, {"returned"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shop.tab(c.tab), c.expected) << int(c.tab);
}

TEST(RentalListing, ACardComesWithItsCustomerNameAndLineCount)
{
    Listing shop;
    const QString id = shop.rent(QStringLiteral("two lines"), 1);
    seedRentalLine(shop.db, id, seedItem(shop.db, QStringLiteral("Tent")).id);
    seedRentalLine(shop.db, id, seedItem(shop.db, QStringLiteral("Stove")).id);
    // A rental without lines must still be listed, with a count of 0; an inner join on the lines
    // would drop it.
    shop.rent(QStringLiteral("no lines"), 2);

    const QList<RentalListEntry> page = shop.rentals.page(RentalListTab::active, shop.today, std::nullopt, 200);
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].rental.id, id);
    EXPECT_EQ(page[0].customerName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(page[0].lineCount, 2);
    EXPECT_EQ(page[1].lineCount, 0);
}

TEST(RentalListing, PagesOfRentalsDueTogetherKeepTheOrderTheyWereEnteredIn)
{
    Listing shop;
    QStringList entered;
    // Thirty rentals share one due moment and fifteen the next, so with pages of ten the first two
    // page breaks fall between equal due dates. A cursor holding only the date would skip or
    // repeat rentals there.
    for (int i = 0; i < 45; ++i)
        entered << shop.rent(QString::number(i), i < 30 ? 1 : 2);

    QStringList read;
    std::optional<PageCursor> after;
    for (;;) {
        const QList<RentalListEntry> page = shop.rentals.page(RentalListTab::active, shop.today, after, 10);
        for (const RentalListEntry& entry : page)
            read << entry.rental.id;
        // A short page is the last one. Leaving here also keeps last() from being called on an
        // empty page.
        if (page.size() < 10)
            break;
        after = RentalRepository::cursorOf(page.last());
    }
    EXPECT_EQ(read, entered);
}

} // namespace

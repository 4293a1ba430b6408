/*
 * Seeds a temporary database, reads it back through the repositories in pages, and compares the
 * result with the whole listing or with names and balances worked out by hand. readAllPages drives
 * two of the tests: it hands the cursor of a page's last row to the next read until a page comes
 * back short. The offer test reads one page large enough for every seeded item. The rows come from
 * the shared seed helpers, and every test must write its rows before it reads.
 */
#include "data/app_database.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace tallimor::test {
namespace {

// Every page of a listing, read in turn from each page's last row, small pages so the
// boundaries fall between equal names.
template <typename Record, typename Read, typename CursorOf>
QList<Record> readAllPages(Read read, CursorOf cursorOf, int pageSize)
{
    QList<Record> all;
    std::optional<PageCursor> after;
    // The bound turns a cursor that does not move forward into a failed test instead of an endless
    // loop.
    for (int guard = 0; guard < 1000; ++guard) {
        const QList<Record> page = read(after, pageSize);
        all += page;
        // A page shorter than asked for is the last one. An empty page ends here too, so
        // page.last() below has a row to point at. When the rows fill the last page exactly, one
        // more read is needed: 11 rows at size 1 take 12 reads.
        if (page.size() < pageSize)
            return all;
        after = cursorOf(page.last());
    }
    ADD_FAILURE() << "paging never ended";
    return all;
}

QStringList idsOf(const QList<InventoryItem>& items)
{
    QStringList ids;
    for (const InventoryItem& item : items)
        ids << item.id;
    return ids;
}

class Paging : public ::testing::Test {
protected:
    // temp must stay above db, because members are initialised in this order and db refers to what
    // temp holds.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
};

TEST_F(Paging, ItemPagesTogetherAreTheListingForEveryFilter)
{
    // Equal names in different letter case, so pages break inside a run of ties.
    const QStringList names{"drill", "Drill", "DRILL", "anvil", "Ladder", "ladder", "Saw", "tent", "Tent", "zither"};
    // The status cycles through the first five values, so the ten names give each of them two
    // items: "drill" and "ladder" share the first one.
    int n = 0;
    for (const QString& name : names)
        seedItem(db, name, enumValues<ItemStatus>().at(n++ % 5));
    InventoryItem skuOnly = seedItem(db, QStringLiteral("Box"));
    skuOnly.sku = QStringLiteral("DRL-9");
    InventoryRepository(db).update(skuOnly);

    const InventoryRepository repository(db);
    // No condition, a search with spaces around it, a status alone, both together, and a text no
    // seeded name holds. The last one makes the first page empty.
    const InventoryFilter filters[] = {
        {},
        {QStringLiteral("  drill "), std::nullopt},
        {std::nullopt, ItemStatus::available},
        {QStringLiteral("l"), ItemStatus::rented},
        {QStringLiteral("nothing like it"), std::nullopt},
    };
    for (const InventoryFilter& filter : filters) {
        // Size 1 puts a page boundary after every row, so also between the three spellings of
        // "drill". Size 50 is more than the 11 rows and gives the listing in one read.
        for (const int pageSize : {1, 2, 3, 50}) {
            const auto pages = readAllPages<InventoryItem>(
                [&](const std::optional<PageCursor>& after, int limit) { return repository.page(filter, after, limit); },
                &InventoryRepository::cursorOf, pageSize);
            const QList<InventoryItem> listing = repository.all(filter.search, filter.status);
            // The same rows; names in the same order (ties may come in any order in the listing).
            QStringList pageIds = idsOf(pages), listingIds = idsOf(listing);
            EXPECT_EQ(pageIds.size(), QSet<QString>(pageIds.begin(), pageIds.end()).size()) << "a row came twice";
            // Sorting the ids leaves only the question of which rows came. The order of the pages
            // is checked below, by name.
            std::sort(pageIds.begin(), pageIds.end());
            std::sort(listingIds.begin(), listingIds.end());
            EXPECT_EQ(pageIds, listingIds) << "page size " << pageSize;
            for (int i = 1; i < pages.size(); ++i)
                EXPECT_LE(pages[i - 1].name.compare(pages[i].name, Qt::CaseInsensitive), 0);
        }
    }
}

TEST_F(Paging, OffersFollowTheFormRules)
{
    // Writes rate and price in a second step after seeding, and returns the id for the cases that
    // need to name the item later.
    const auto item = [&](const QString& name, qint64 rate, qint64 price, ItemStatus status) {
        InventoryItem stored = seedItem(db, name, status);
        stored.rentalRateCents = rate;
        stored.salePriceCents = price;
        InventoryRepository(db).update(stored);
        return stored.id;
    };
    // A rate of 1 is enough to be offered for rental, while "free to borrow" at 0 is not. The
    // price of 1 on "for sale" marks the same edge for sales.
    item("rentable", 1, 0, ItemStatus::available);
    const QString onForm = item("rentable on the form", 500, 0, ItemStatus::available);
    item("rented out", 500, 900, ItemStatus::rented);
    item("free to borrow", 0, 0, ItemStatus::available);
    item("for sale", 0, 1, ItemStatus::forSale);
    item("in repair", 0, 700, ItemStatus::unavailable);
    item("sold", 0, 700, ItemStatus::sold);
    // Set back to available by hand while a customer still has it.
    const QString stillOut = item("still out", 0, 700, ItemStatus::available);
    seedRentalLine(db, seedRental(db, seedCustomer(db).id).id, stillOut);

    const InventoryRepository repository(db);
    // One page of 100 holds all eight items, so the result is the complete offer in page order.
    const auto names = [&](ItemOffer offer, const QStringList& excluded) {
        QStringList result;
        for (const InventoryItem& each : repository.offerPage(offer, excluded, std::nullopt, 100))
            result << each.name;
        return result;
    };
    EXPECT_EQ(names(ItemOffer::Rental, {onForm}), QStringList({"rentable"}));
    EXPECT_EQ(names(ItemOffer::Rental, {}), QStringList({"rentable", "rentable on the form"}));
    // A customer has the rented one: it is not the shop's to sell.
    EXPECT_EQ(names(ItemOffer::Sale, {}), QStringList({"for sale", "in repair"}));
}

TEST_F(Paging, CustomerPagesCarryTheBalanceByTheBalanceRule)
{
    // Entered as Bea, Cy, Al, so the expected order Al, Bea, Cy cannot come from the order of
    // entry.
    const Customer owes = seedCustomer(db, QStringLiteral("Bea"));
    const Customer overpaid = seedCustomer(db, QStringLiteral("Cy"));
    const Customer refundedOnly = seedCustomer(db, QStringLiteral("Al"));
    // Bea owes 5000 - 1000 = 4000 on the first invoice and 2000 on the draft, together 6000. Cy
    // paid 3000 on a bill of 1000, which counts as 0 and not as -2000.
    seedInvoice(db, owes.id, {5000, 1000, InvoiceStatus::partial});
    seedInvoice(db, owes.id, {2000, 0, InvoiceStatus::draft});
    seedInvoice(db, overpaid.id, {1000, 3000, InvoiceStatus::paid});
    seedInvoice(db, refundedOnly.id, {4000, 0, InvoiceStatus::refunded});

    const CustomerRepository repository(db);
    const auto pages = readAllPages<CustomerWithBalance>(
        [&](const std::optional<PageCursor>& after, int limit) { return repository.page(std::nullopt, after, limit); },
        &CustomerRepository::cursorOf, 2);
    ASSERT_EQ(pages.size(), 3);
    QStringList names;
    for (const CustomerWithBalance& entry : pages) {
        names << entry.customer.name;
        // The balance in a page and the one asked for a single customer must agree, whatever the
        // invoice status.
        EXPECT_EQ(entry.balanceCents, repository.outstandingBalanceCents(entry.customer.id));
    }
    EXPECT_EQ(names, QStringList({"Al", "Bea", "Cy"}));
    EXPECT_EQ(pages[1].balanceCents, 6000);
    EXPECT_EQ(pages[2].balanceCents, 0);
    EXPECT_EQ(repository.page(QStringLiteral("be"), std::nullopt, 10).size(), 1);
}

} // namespace
} // namespace tallimor::test

/*
 * Checks how inventory items are listed, searched, stamped, counted and deleted, and how a status
 * change is kept in the item's history. Two write paths are held apart: update rewrites the item
 * and leaves the history alone, while setStatus changes the status and adds a history row. The
 * fixture gives each test its own temporary database. Tests go past the repository with raw SQL
 * where they need the stored text or a value the repository cannot write. Fixed clocks make the
 * stamped times exact, and a clock has to be in place before the call that stamps.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/inventory_repository.h"
#include "data/transaction.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The order is kept, so these comparisons also check the sorting.
QStringList namesOf(const QList<InventoryItem>& items)
{
    QStringList names;
    for (const InventoryItem& item : items)
        names << item.name;
    return names;
}

class InventoryRepositoryTest : public ::testing::Test {
protected:
    // Returns the item as create gave it back, with its id and both times filled in; tests compare
    // later reads with this value.
    InventoryItem add(const QString& name, const QString& sku = {}, const QString& category = {},
                      ItemStatus status = ItemStatus::available)
    {
        InventoryItem item;
        item.name = name;
        item.sku = sku;
        item.category = category;
        item.status = status;
        return repo.create(item);
    }

    // Reads the table directly, so it shows what was stored without relying on the repository. The
    // query sets no order, so use it for counts or for a single row.
    Rows historyOf(const QString& itemId)
    {
        return db.rawQuery(QStringLiteral("SELECT * FROM item_status_history WHERE item_id = ?"), {itemId});
    }

    // Keep this order: db refers into temp, and repo is built on db.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository repo{db};
};

TEST_F(InventoryRepositoryTest, AllSortsByNameIgnoringAsciiCase)
{
    // Plain byte order would put capitals first and give Apricot, Banana, apple, cherry. Ignoring
    // case, "apple" precedes "Apricot" because p comes before r at the third letter.
    add(QStringLiteral("cherry"));
    add(QStringLiteral("Banana"));
    add(QStringLiteral("apple"));
    add(QStringLiteral("Apricot"));
    EXPECT_EQ(namesOf(repo.all()), QStringList({"apple", "Apricot", "Banana", "cherry"}));
}

TEST_F(InventoryRepositoryTest, SearchLooksInNameSkuAndCategory)
{
    // The word "drill" stands in a different column for each of the first three items: name, SKU
    // and category. The tent has it in none.
    add(QStringLiteral("Cordless Drill"), QStringLiteral("CD-1"), QStringLiteral("Power tools"));
    add(QStringLiteral("Ladder"), QStringLiteral("LAD-DRILL-2"));
    add(QStringLiteral("Saw"), QStringLiteral("S-9"), QStringLiteral("drill accessories"));
    add(QStringLiteral("Tent"), QStringLiteral("T-1"), QStringLiteral("Camping"));

    const QStringList everything{"Cordless Drill", "Ladder", "Saw", "Tent"};
    const QStringList drills{"Cordless Drill", "Ladder", "Saw"};
    struct Case {
        std::optional<QString> search;
        QStringList expected;
    };
    // A null QString inside the optional is not the same as no value, but both must list
    // everything, as must text made only of spaces and tabs. Other text is trimmed and matched
    // without regard to case.
    const Case cases[] = {
        {std::nullopt, everything},
        {QString(), everything},
        {QStringLiteral(" \t "), everything},
        {QStringLiteral("  drill  "), drills},
        {QStringLiteral("DRILL"), drills},
        {QStringLiteral("camp"), {"Tent"}},
        {QStringLiteral("S-9"), {"Saw"}},
        {QStringLiteral("boat"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(repo.all(c.search)), c.expected) << "search: " << c.search.value_or("<none>").toStdString();
}

TEST_F(InventoryRepositoryTest, SearchAndStatusMustBothMatch)
{
    // For a search on "drill" with status rented, Drill B and Old drill fail on status alone and
    // the tent fails on text alone, so dropping either condition would let a wrong item in.
    add(QStringLiteral("Drill A"), {}, {}, ItemStatus::rented);
    add(QStringLiteral("Drill B"), {}, {}, ItemStatus::available);
    add(QStringLiteral("Tent"), {}, {}, ItemStatus::rented);
    add(QStringLiteral("Old drill"), {}, {}, ItemStatus::sold);

    EXPECT_EQ(namesOf(repo.all(QStringLiteral("drill"), ItemStatus::rented)), QStringList({"Drill A"}));
    EXPECT_EQ(namesOf(repo.all(std::nullopt, ItemStatus::rented)), QStringList({"Drill A", "Tent"}));
    // Blank text lifts the text condition but not the one on status.
    EXPECT_EQ(namesOf(repo.all(QStringLiteral("  "), ItemStatus::sold)), QStringList({"Old drill"}));
    EXPECT_TRUE(repo.all(QStringLiteral("tent"), ItemStatus::forSale).isEmpty());
}

TEST_F(InventoryRepositoryTest, CreateGivesFreshIdsAndStampsBothTimes)
{
    const QDateTime now = localTime(2025, 5, 3, 9, 30);
    ScopedFixedClock clock(now);
    InventoryItem draft;
    draft.name = QStringLiteral("Projector");
    draft.rentalRateCents = 4500;
    // Both times are set to old values to show that create overwrites them with the clock's time.
    draft.createdAt = localTime(2000, 1, 1);
    draft.updatedAt = localTime(2001, 1, 1);

    const InventoryItem first = repo.create(draft);
    const InventoryItem second = repo.create(draft);
    // 36 characters are 32 hex digits and 4 hyphens, so the id is stored without the braces QUuid
    // puts around its text by default.
    EXPECT_EQ(first.id.size(), 36);
    EXPECT_FALSE(QUuid::fromString(first.id).isNull());
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.createdAt, now);
    EXPECT_EQ(first.updatedAt, now);
    EXPECT_EQ(repo.byId(first.id), first);

    draft.id = QStringLiteral("given-id");
    EXPECT_EQ(repo.create(draft).id, QStringLiteral("given-id"));
    // The repeated id is refused and adds no row, which leaves three: the two with made-up ids and
    // "given-id".
    EXPECT_THROW(repo.create(draft), DatabaseError);
    EXPECT_EQ(repo.all().size(), 3);
}

TEST_F(InventoryRepositoryTest, ByIdOfMissingItemIsAbsent)
{
    EXPECT_EQ(repo.byId(QStringLiteral("nope")), std::nullopt);
}

TEST_F(InventoryRepositoryTest, UpdateWritesEveryColumnButNoHistory)
{
    // Declared outside the block so that it outlives the first clock. The item is created on 1 May
    // and updated on 2 May, which tells the two times apart.
    InventoryItem item;
    {
        ScopedFixedClock clock(localTime(2025, 5, 1, 8));
        item = add(QStringLiteral("Kayak"));
    }
    ScopedFixedClock clock(localTime(2025, 5, 2, 12));
    item.name = QStringLiteral("Sea kayak");
    item.salePriceCents = 90000;
    item.status = ItemStatus::forSale;
    // The item passed in still carries 1 May as its updatedAt. The stored value becomes 2 May
    // 12:00, so update stamps the time itself, while createdAt stays as it was.
    repo.update(item);

    const auto stored = repo.byId(item.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Sea kayak"));
    EXPECT_EQ(stored->salePriceCents, 90000);
    EXPECT_EQ(stored->status, ItemStatus::forSale);
    EXPECT_EQ(stored->createdAt, localTime(2025, 5, 1, 8));
    EXPECT_EQ(stored->updatedAt, localTime(2025, 5, 2, 12));
    // The status went from available to for sale here and still left no trace. A change that
    // should appear in the history has to go through setStatus.
    EXPECT_TRUE(historyOf(item.id).isEmpty());
}

TEST_F(InventoryRepositoryTest, SetStatusChangesTheItemAndWritesOneHistoryRow)
{
    const InventoryItem item = add(QStringLiteral("Stand mixer"));
    // Set after the item was added, so the time checked below can only come from setStatus.
    ScopedFixedClock clock(localTime(2025, 5, 3, 14, 5, 7));
    repo.setStatus(item.id, ItemStatus::sold, QStringLiteral("Sale 42"));

    const auto stored = repo.byId(item.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, ItemStatus::sold);
    const Rows history = historyOf(item.id);
    ASSERT_EQ(history.size(), 1);
    const Row& row = history.first();
    EXPECT_EQ(row.value("from_status").toString(), QStringLiteral("available"));
    EXPECT_EQ(row.value("to_status").toString(), QStringLiteral("sold"));
    EXPECT_EQ(row.value("reason").toString(), QStringLiteral("Sale 42"));
    // Times are stored as local text with milliseconds and no offset.
    EXPECT_EQ(row.value("at").toString(), QStringLiteral("2025-05-03T14:05:07.000"));
    EXPECT_FALSE(QUuid::fromString(row.value("id").toString()).isNull());
    // Read as raw text to show that the item and its history row carry the very same stamp, not
    // two readings of the clock.
    const Rows itemRow = db.rawQuery(QStringLiteral("SELECT updated_at FROM inventory_items WHERE id = ?"), {item.id});
    EXPECT_EQ(itemRow.first().value("updated_at"), row.value("at"));
}

TEST_F(InventoryRepositoryTest, SetStatusToTheSameStatusOrOfAMissingItemDoesNothing)
{
    InventoryItem item;
    {
        ScopedFixedClock clock(localTime(2025, 5, 1, 8));
        item = add(QStringLiteral("Generator"), {}, {}, ItemStatus::rented);
    }
    // A day later than the creation, so even a write that changed nothing but updatedAt would make
    // the comparison below fail.
    ScopedFixedClock clock(localTime(2025, 5, 2, 8));
    repo.setStatus(item.id, ItemStatus::rented, QStringLiteral("Rental 1"));
    EXPECT_NO_THROW(repo.setStatus(QStringLiteral("missing"), ItemStatus::sold, QStringLiteral("Sale 1")));

    EXPECT_EQ(repo.byId(item.id), item);
    // Counts the whole table, so it covers both the unchanged status and the missing item.
    EXPECT_EQ(countRows(db, QStringLiteral("item_status_history")), 0);
}

TEST_F(InventoryRepositoryTest, SetStatusInsideATransactionGoesWithIt)
{
    const InventoryItem item = add(QStringLiteral("Bike"));
    {
        // Never committed, so it rolls back when the block ends. Passing it to setStatus makes the
        // item change and the history row part of it, and both must vanish together.
        Transaction txn(db);
        repo.setStatus(item.id, ItemStatus::rented, QStringLiteral("Rental 7"), &txn);
    } // rolled back
    EXPECT_EQ(repo.byId(item.id)->status, ItemStatus::available);
    EXPECT_EQ(countRows(db, QStringLiteral("item_status_history")), 0);

    // The same call with a commit keeps both writes, which shows that the rollback above, and not
    // a failed call, removed them.
    Transaction txn(db);
    repo.setStatus(item.id, ItemStatus::rented, QStringLiteral("Rental 7"), &txn);
    txn.commit();
    EXPECT_EQ(repo.byId(item.id)->status, ItemStatus::rented);
    EXPECT_EQ(countRows(db, QStringLiteral("item_status_history")), 1);
}

TEST_F(InventoryRepositoryTest, CountsByStatusAlwaysHoldsAllFive)
{
    // QMap returns its keys sorted, so this list also pins the order of the enum's values; moving
    // one would change the order of the counts.
    const QList<ItemStatus> order{ItemStatus::available, ItemStatus::rented, ItemStatus::forSale, ItemStatus::sold,
                                  ItemStatus::unavailable};
    const QMap<ItemStatus, qint64> empty = repo.countsByStatus();
    EXPECT_EQ(empty.keys(), order);
    for (qint64 count : empty)
        EXPECT_EQ(count, 0);

    add(QStringLiteral("A"), {}, {}, ItemStatus::rented);
    add(QStringLiteral("B"), {}, {}, ItemStatus::rented);
    add(QStringLiteral("C"), {}, {}, ItemStatus::sold);
    add(QStringLiteral("D"));
    const QMap<ItemStatus, qint64> counts = repo.countsByStatus();
    EXPECT_EQ(counts.keys(), order);
    // In the order above: D alone is available, A and B are rented, none is for sale, C is sold
    // and none is unavailable.
    EXPECT_EQ(counts.values(), QList<qint64>({1, 2, 0, 1, 0}));
}

TEST_F(InventoryRepositoryTest, ItemsOfAnUnknownStatusCountAsAvailable)
{
    add(QStringLiteral("A"));
    add(QStringLiteral("B"));
    const InventoryItem odd = add(QStringLiteral("C"));
    // Written with raw SQL because ItemStatus has no value for "lost".
    db.execute(QStringLiteral("UPDATE inventory_items SET status = 'lost' WHERE id = ?"), {odd.id});

    EXPECT_EQ(repo.byId(odd.id)->status, ItemStatus::available);
    // A, B and the odd one make 3. Reading one item and counting them all must treat the unknown
    // text alike, or the counts would not agree with the list.
    EXPECT_EQ(repo.countsByStatus().value(ItemStatus::available), 3);
}

TEST_F(InventoryRepositoryTest, RemoveTakesTheHistoryAlong)
{
    const InventoryItem item = add(QStringLiteral("Canoe"));
    // A second item with history of its own, to show that the delete takes only the rows of the
    // item removed.
    const InventoryItem other = add(QStringLiteral("Paddle"));
    repo.setStatus(item.id, ItemStatus::unavailable, QStringLiteral("Manual change"));
    repo.setStatus(other.id, ItemStatus::unavailable, QStringLiteral("Manual change"));

    repo.remove(item.id);
    EXPECT_EQ(repo.byId(item.id), std::nullopt);
    EXPECT_TRUE(historyOf(item.id).isEmpty());
    EXPECT_EQ(historyOf(other.id).size(), 1);
    EXPECT_NO_THROW(repo.remove(QStringLiteral("missing")));
}

TEST_F(InventoryRepositoryTest, RemoveIsRefusedWhileARentalOrSaleLineRefersToTheItem)
{
    const QString customerId = seedCustomer(db).id;
    struct Case {
        const char* name;
        std::function<void(const QString& itemId)> refer;
        QString linesTable;
    };
    const Case cases[] = {
        {"rental line", [&](const QString& itemId) { seedRentalLine(db, seedRental(db, customerId).id, itemId); },
         QStringLiteral("rental_items")},
        {"sale line", [&](const QString& itemId) { seedSaleLine(db, seedSale(db, customerId).id, itemId); },
         QStringLiteral("sale_items")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InventoryItem item = add(QStringLiteral("Referred"));
        // Gives the item one history row before the delete is tried, so that a partly done delete
        // would show.
        repo.setStatus(item.id, ItemStatus::rented, QStringLiteral("Rental x"));
        c.refer(item.id);

        EXPECT_THROW(repo.remove(item.id), DatabaseError);
        EXPECT_TRUE(repo.byId(item.id).has_value());
        // The history must survive the refusal as well. Deleting an item takes its history along,
        // so that part may not stay done when the item itself cannot go.
        EXPECT_EQ(historyOf(item.id).size(), 1);
        // One line in the whole table is right because the two cases write to different tables.
        EXPECT_EQ(countRows(db, c.linesTable), 1);
    }
}

} // namespace

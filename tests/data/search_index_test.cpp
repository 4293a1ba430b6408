// Searches with few matches take them from the full-text index; the rows and their order
// are those of the list's own LIKE tests, whatever the text, and the index follows every
// change to its table, also one made by another program.
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/repository_support.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The phrase has 28 characters, so eight of them make 224, cut to 200. The cut falls inside a
// word, so the text has no space at its end that trimming would remove.
const QString kLong = QStringLiteral("Heavy-duty extension ladder ").repeated(8).left(200);

// The list's own test, stated bare: what every search must give.
QStringList likeListing(Executor& db, const QString& table, const QStringList& columns, const QString& search)
{
    // The text is trimmed but not escaped, so % and _ typed by the user act as wildcards: "50%"
    // becomes "%50%%", and "r_s" matches "under_score".
    const QString pattern = QStringLiteral("%") + search.trimmed() + QStringLiteral("%");
    QStringList tests;
    QVariantList args;
    for (const QString& column : columns) {
        tests << column + QStringLiteral(" LIKE ?");
        // The same pattern is bound once for each column, to match the number of placeholders.
        args << pattern;
    }
    QStringList ids;
    // Table and column names go into the statement as text and must come from the test itself,
    // while the search text is bound. The id settles the order of names that differ only in letter
    // case.
    for (const Row& row : db.rawQuery(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY name COLLATE NOCASE, id")
                                          .arg(table, tests.join(QStringLiteral(" OR "))),
                                      args))
        ids << row.value(QStringLiteral("id")).toString();
    return ids;
}

QStringList itemListing(Executor& db, const QString& search)
{
    // These columns must be the ones the inventory list searches, or the comparison would fail for
    // rows found by another column.
    return likeListing(db, QStringLiteral("inventory_items"), {"name", "sku", "category"}, search);
}

QStringList itemIds(const QList<InventoryItem>& items)
{
    QStringList ids;
    for (const InventoryItem& item : items)
        ids << item.id;
    return ids;
}

// Reads a search page by page, passing the cursor of the last row on to the next read, and gives
// the ids in the order they came. A repeated or skipped row at a page boundary therefore shows in
// the result.
QStringList itemPages(const InventoryRepository& repository, const QString& search, int pageSize)
{
    QList<InventoryItem> all;
    std::optional<PageCursor> after;
    // The cap ends the loop should the cursor stop moving. Otherwise a page with fewer rows than
    // asked for ends it.
    for (int guard = 0; guard < 1000; ++guard) {
        const QList<InventoryItem> page = repository.page({search, std::nullopt}, after, pageSize);
        all += page;
        if (page.size() < pageSize)
            break;
        after = InventoryRepository::cursorOf(page.last());
    }
    return itemIds(all);
}

// Whether the listing statement of a read took its rows from the full-text index.
template <typename Read>
bool askedTheIndex(AppDatabase& db, Read read)
{
    bool asked = false;
    db.observeStatements([&](const QString& sql, const QVariantList&) {
        // Both words must stand in the same statement. A MATCH without an ORDER BY, such as a mere
        // count of matches, doesn't count as the listing. Once set, the answer stays true for the
        // statements that follow.
        asked = asked || (sql.contains(QLatin1String("ORDER BY")) && sql.contains(QLatin1String("MATCH")));
    });
    read();
    // The observer refers to the local above, so it has to be taken off before the function
    // returns.
    db.observeStatements({});
    return asked;
}

// Fixture with a small inventory whose names probe letter case, other alphabets, LIKE wildcards,
// quotes and length. Tests that reopen the database must use *temp.db afterwards, because db still
// refers to the closed one.
class SearchIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Equal names in other letter case, so the order of ties shows.
        for (const char* name : {"Drill 1", "drill 2", "DRILL 2", "Cordless drill", "Tent", "Ladder", "Дрель ударная",
                                 "дрель", "École kit", "école kit", "50% off speaker", "under_score lamp",
                                 "He said \"hi\" sign", "Quartz clock"})
            seedItem(db, QString::fromUtf8(name));
        // This item is found by its sku and category and not by its name, so searches reach the
        // other columns too.
        InventoryItem sku = seedItem(db, QStringLiteral("Box"));
        sku.sku = QStringLiteral("SKU-049999");
        sku.category = QStringLiteral("Storage");
        InventoryRepository(db).update(sku);
        seedItem(db, kLong);
    }

    TempDatabase temp;
    AppDatabase& db = *temp.db;
};

TEST_F(SearchIndex, EverySearchGivesTheRowsAndOrderOfTheListsOwnTest)
{
    struct Case {
        QString search;
        // Whether the listing is expected to use the index. The rows must be right either way.
        bool throughIndex;
    };
    // The index serves texts of three characters or more without % or _. Characters are counted
    // whole: two party emojis are too short although they take four UTF-16 units, while "a🎉b" has
    // three. Quotes and "*) OR (x" must be taken as plain text and not as query syntax. The long
    // text ending in X differs from the stored name only in its last character, so it must find
    // nothing.
    const Case cases[] = {
        {QStringLiteral("d"), false},           {QStringLiteral("dr"), false},
        {QStringLiteral("dri"), true},          {QStringLiteral("  DRILL  "), true},
        {QStringLiteral("%"), false},           {QStringLiteral("_"), false},
        {QStringLiteral("50%"), false},         {QStringLiteral("r_s"), false},
        {QStringLiteral("qqq"), true},          {QStringLiteral("SKU-049999"), true},
        {QStringLiteral("stor"), true},         {QString::fromUtf8("дрель"), true},
        {QString::fromUtf8("ДРЕЛЬ"), true},     {QString::fromUtf8("école"), true},
        {QString::fromUtf8("ÉCOLE"), true},     {QStringLiteral("\"hi\""), true},
        {QStringLiteral("said \"hi"), true},    {kLong, true},
        {kLong.left(199) + u'X', true},         {QString::fromUtf8("🎉🎉"), false},
        {QString::fromUtf8("a🎉b"), true},      {QStringLiteral("*) OR (x"), true},
    };
    const InventoryRepository repository(db);
    for (const Case& c : cases) {
        const QStringList expected = itemListing(db, c.search);
        EXPECT_EQ(itemIds(repository.all(c.search)), expected) << c.search.toStdString();
        // Pages of 2 put boundaries between names that differ only in case, while 200 holds the
        // whole inventory in one page.
        for (const int pageSize : {2, 200})
            EXPECT_EQ(itemPages(repository, c.search, pageSize), expected) << c.search.toStdString() << " pages of " << pageSize;
        EXPECT_EQ(askedTheIndex(db, [&] { repository.page({c.search, std::nullopt}, std::nullopt, 200); }), c.throughIndex)
            << c.search.toStdString();
    }
    // Not found by LIKE though the index folds their case: the list's test still decides.
    EXPECT_EQ(itemListing(db, QString::fromUtf8("ДРЕЛЬ")).size(), 0);
    // LIKE ignores case only for ASCII letters, so "drill" finds "Drill 1", "drill 2", "DRILL 2"
    // and "Cordless drill", whereas the Cyrillic capitals above find nothing.
    EXPECT_EQ(itemListing(db, QStringLiteral("drill")).size(), 4);
}

TEST_F(SearchIndex, ManyMatchesWalkTheNameIndexInstead)
{
    QList<InventoryItem> many;
    // The <= makes one item more than the limit, so "chair" has just too many matches for the
    // index.
    for (int i = 0; i <= repo::kFewSearchMatches; ++i) {
        InventoryItem item;
        item.name = QStringLiteral("Chair %1").arg(i);
        many << item;
    }
    const InventoryRepository repository(db);
    repository.createAll(many);
    EXPECT_FALSE(askedTheIndex(db, [&] { repository.page({QStringLiteral("chair"), std::nullopt}, std::nullopt, 200); }));
    EXPECT_EQ(itemPages(repository, QStringLiteral("chair"), 200), itemListing(db, QStringLiteral("chair")));
    // The same table with a narrower search: "chair 17" matches only Chair 17 and names that go on
    // from it, such as Chair 170, so the index is used again. The choice depends on the number of
    // matches and not on the size of the table.
    EXPECT_TRUE(askedTheIndex(db, [&] { repository.page({QStringLiteral("chair 17"), std::nullopt}, std::nullopt, 200); }));
    EXPECT_EQ(itemPages(repository, QStringLiteral("chair 17"), 3), itemListing(db, QStringLiteral("chair 17")));
}

TEST_F(SearchIndex, TheIndexFollowsEveryChangeAlsoOnesMadeByAnotherProgram)
{
    const InventoryRepository repository(db);
    const auto found = [&](const QString& search) { return itemIds(repository.all(search)); };
    // One item goes through insert, rename and delete, with a search after each step. After the
    // rename the old name must be gone as well as the new one found.
    InventoryItem renamed = seedItem(db, QStringLiteral("Gazebo"));
    EXPECT_EQ(found(QStringLiteral("gazebo")), QStringList{renamed.id});
    renamed.name = QStringLiteral("Pavilion");
    repository.update(renamed);
    EXPECT_TRUE(found(QStringLiteral("gazebo")).isEmpty());
    EXPECT_EQ(found(QStringLiteral("pavilion")), QStringList{renamed.id});
    repository.remove(renamed.id);
    EXPECT_TRUE(found(QStringLiteral("pavilion")).isEmpty());

    // Another connection (another program, the sqlite3 shell) writes the file directly.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &other), SQLITE_OK);
    // Inserts, updates and deletes one row each, so every kind of change reaches the index from
    // outside. With trusted_schema off, SQLite restricts which functions and virtual tables a
    // trigger may use, and the index's triggers must work under that too.
    EXPECT_EQ(sqlite3_exec(other,
                           "PRAGMA trusted_schema = OFF;"
                           "INSERT INTO inventory_items (id, name, created_at, updated_at) VALUES "
                           "('x1', 'Marquee', '2025-01-01', '2025-01-01');"
                           "UPDATE inventory_items SET sku = 'QX-77' WHERE name = 'Tent';"
                           "DELETE FROM inventory_items WHERE name = 'Quartz clock';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // The three searches stand for the inserted, updated and deleted row; "quartz" must find
    // nothing.
    for (const QString& search : {QStringLiteral("marquee"), QStringLiteral("qx-77"), QStringLiteral("quartz")})
        EXPECT_EQ(found(search), itemListing(db, search)) << search.toStdString();
    // Names the expected row outright, since the comparison above would also hold if both sides
    // were empty.
    EXPECT_EQ(found(QStringLiteral("marquee")), QStringList{QStringLiteral("x1")});
}

// A search only reads: while another connection holds the writer (a large import), a row
// changed since the index last caught up is found at once, without waiting for the lock.
TEST_F(SearchIndex, ASearchWhileAnotherConnectionWritesAnswersAtOnceWithTheChangedRows)
{
    const InventoryRepository repository(db);
    // No search follows this insert before the lock is taken, so the first search has a new row to
    // account for.
    const InventoryItem added = seedItem(db, QStringLiteral("Bouncy castle"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. Other
    // connections can still read but not write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer searching;
    searching.start();
    QStringList found;
    // The error is caught so that the other connection is still rolled back and closed below.
    try {
        found = itemIds(repository.all(QStringLiteral("castle")));
    } catch (const DatabaseError& error) {
        ADD_FAILURE() << "the search failed: " << error.what();
    }
    // Taken before the rollback, so the time covers the search alone, with the lock held
    // throughout.
    const qint64 took = searching.elapsed();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(found, QStringList{added.id});
    EXPECT_LT(took, 1000) << "the search waited for the other connection's lock";
}

// Files of an earlier program have no index, and one that lost a part of it (a trigger
// dropped by hand) may have missed changes: both are made again at open.
TEST_F(SearchIndex, AMissingOrIncompleteIndexIsMadeAgainAtOpen)
{
    const QString path = temp.path();
    struct Case {
        const char* name;
        QString damage;
    };
    const Case cases[] = {
        {"no index at all", QStringLiteral("DROP TRIGGER inventory_items_search_insert; DROP TRIGGER inventory_items_search_update; "
                                           "DROP TRIGGER inventory_items_search_delete; DROP TABLE inventory_items_search; "
                                           "DROP TABLE inventory_items_search_changes")},
        {"update trigger dropped", QStringLiteral("DROP TRIGGER inventory_items_search_update")},
    };
    for (const Case& c : cases) {
        // Runs the statements one at a time. The separator is a semicolon and a space, so none of
        // them may contain that pair itself.
        for (const QString& statement : c.damage.split(QStringLiteral("; ")))
            temp.db->execute(statement);
        // The update trigger is gone in both cases, so the index isn't told of this rename. Only
        // an index made anew can find the new name.
        temp.db->execute(QStringLiteral("UPDATE inventory_items SET name = 'Trampoline' WHERE name = 'Tent'"));
        // Closes the database before it is opened again. Without this the new one would open while
        // the old one still held the file, because the right side of the assignment runs first.
        temp.db.reset();
        temp.db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
        const InventoryRepository repository(*temp.db);
        EXPECT_EQ(itemIds(repository.all(QStringLiteral("trampoline"))), itemListing(*temp.db, QStringLiteral("trampoline"))) << c.name;
        // Guards against the comparison above passing with two empty lists.
        EXPECT_EQ(itemListing(*temp.db, QStringLiteral("trampoline")).size(), 1) << c.name;
        EXPECT_TRUE(askedTheIndex(*temp.db, [&] { repository.all(QStringLiteral("trampoline")); })) << c.name;
        // Restores the name, because the next case starts by renaming the Tent again.
        temp.db->execute(QStringLiteral("UPDATE inventory_items SET name = 'Tent' WHERE name = 'Trampoline'"));
    }
}

// A newer program's file is opened as it is: its index may not follow its tables any more.
TEST_F(SearchIndex, AFileOfANewerProgramIsSearchedWithoutTheIndex)
{
    const QString path = temp.path();
    // Its own trigger under the same name, noting nothing this program's index needs.
    temp.db->execute(QStringLiteral("DROP TRIGGER inventory_items_search_update"));
    // A trigger of the expected name is present, so its mere existence doesn't show that the index
    // is kept up to date.
    temp.db->execute(QStringLiteral("CREATE TRIGGER inventory_items_search_update AFTER UPDATE OF name ON inventory_items "
                                    "BEGIN SELECT 1; END"));
    temp.db->execute(QStringLiteral("UPDATE inventory_items SET name = 'Trampoline' WHERE name = 'Tent'"));
    // The number is stored in the file itself, so it is still there when the file is opened again.
    temp.db->execute(QStringLiteral("PRAGMA user_version = 3"));
    temp.db.reset();
    temp.db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
    const InventoryRepository repository(*temp.db);
    // The index missed the rename, so the row can only be found by testing the table itself.
    EXPECT_EQ(itemIds(repository.all(QStringLiteral("trampoline"))).size(), 1);
    EXPECT_FALSE(askedTheIndex(*temp.db, [&] { repository.all(QStringLiteral("trampoline")); }));
}

TEST_F(SearchIndex, CustomerSearchesGiveTheRowsAndOrderOfTheListsOwnTest)
{
    // Three names differ only in case, so their order depends on the id, and pages of 2 have to
    // split them.
    for (const char* name : {"Ann Lee", "ann lee", "ANN LEE", "Bob Stone", "Иван Петров", "Zoë Ng"})
        seedCustomer(db, QString::fromUtf8(name));
    Customer withMail = seedCustomer(db, QStringLiteral("Cara"));
    // Fills the other searched columns of one customer, so that "catering", "555-0101" and "a_b"
    // each match by something other than the name.
    withMail.email = QStringLiteral("cara_b@example.com");
    withMail.phone = QStringLiteral("555-0101");
    withMail.businessName = QStringLiteral("Cara's Catering");
    CustomerRepository repository(db);
    repository.update(withMail);
    const QStringList columns{"name", "business_name", "phone", "email"};
    // Covers short texts, wildcards, each column, other alphabets and texts without a match.
    // "иван" in small letters doesn't find "Иван Петров", since LIKE doesn't fold Cyrillic case.
    for (const QString& search : {QStringLiteral("an"), QStringLiteral("ann"), QStringLiteral("ANN LEE"), QStringLiteral("a_b"),
                                  QStringLiteral("%"), QStringLiteral("555-0101"), QStringLiteral("catering"),
                                  QString::fromUtf8("иван"), QString::fromUtf8("zoë"), QStringLiteral("qqq"), kLong}) {
        // The expected ids come from plain LIKE tests, and both the full list and the joined pages
        // must equal them, order included.
        const QStringList expected = likeListing(db, QStringLiteral("customers"), columns, search);
        QStringList listed, paged;
        for (const Customer& customer : repository.all(search))
            listed << customer.id;
        std::optional<PageCursor> after;
        for (;;) {
            const QList<CustomerWithBalance> page = repository.page(search, after, 2);
            for (const CustomerWithBalance& entry : page)
                paged << entry.customer.id;
            // A page of fewer than two rows is the last. Past this point it holds two, so last()
            // has a row to give the cursor.
            if (page.size() < 2)
                break;
            after = CustomerRepository::cursorOf(page.last());
        }
        EXPECT_EQ(listed, expected) << search.toStdString();
        EXPECT_EQ(paged, expected) << search.toStdString();
    }
}

} // namespace

/*
 * Checks that keyset paging returns the same rows in the same order as one unpaged read, for
 * ascending and descending orders, a key that can be NULL and a key computed over a join. The
 * fixture builds two small tables, and idsIn reads one page and stores the cursor of its last row
 * in `last`. The test feeds that cursor into the next read until a short page arrives, then
 * compares the joined pages with the whole.
 */
#include "data/app_database.h"
#include "data/repositories/repository_support.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace tallimor::test {
namespace {

// Keyset pages of every kind of order, read two rows at a time so page boundaries fall
// inside runs of equal keys and of NULL keys, against the same order read whole.
class KeysetOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.execute(QStringLiteral("CREATE TABLE k_rows (id TEXT PRIMARY KEY, due TEXT, owner_id TEXT)"));
        db.execute(QStringLiteral("CREATE TABLE k_owners (id TEXT PRIMARY KEY, name TEXT)"));
        db.execute(QStringLiteral("INSERT INTO k_owners VALUES ('o1', 'Ada'), ('o2', 'Bo')"));
        // Three NULLs and three equal dates among eight rows. A nullptr is bound as a null
        // QVariant and so becomes SQL NULL, not an empty string.
        const char* rows[][2] = {{"a", "2024-05-01"}, {"b", nullptr}, {"c", "2024-05-01"}, {"d", "2024-04-30"},
                                 {"e", nullptr},      {"f", "2024-06-02"}, {"g", nullptr}, {"h", "2024-05-01"}};
        for (const auto& row : rows)
            db.execute(QStringLiteral("INSERT INTO k_rows VALUES (?, ?, 'o1')"),
                       {QString::fromLatin1(row[0]), row[1] ? QVariant(QString::fromLatin1(row[1])) : QVariant()});
    }

    // Overwrites `last` with each row, so it ends on the page's final one. The cursor keeps a NULL
    // key as a null QVariant, because an empty text would mark a different place in the order. An
    // empty page leaves `last` as it was.
    QStringList idsIn(const repo::KeysetOrder& order, const std::optional<PageCursor>& after, int limit)
    {
        QueryOptions options = repo::keysetPageOptions({}, order, after, limit);
        options.columns = QStringList{QStringLiteral("r.id AS id"), order.key + QStringLiteral(" AS sort_key")};
        QStringList ids;
        db.forEach(kJoined, options, [&](const ResultRow& row) {
            ids << row.text(0);
            last = PageCursor{row.kind(1) == ResultRow::Kind::Null ? QVariant() : QVariant(row.text(1)), row.text(0)};
        });
        return ids;
    }

    const QString kJoined = QStringLiteral("k_rows r JOIN k_owners o ON o.id = r.owner_id");
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    PageCursor last;
};

TEST_F(KeysetOrders, PagesTogetherAreTheWholeOrder)
{
    // The third field reverses the order. The fourth is set for the key that can be NULL and unset
    // for those that cannot.
    const repo::KeysetOrder orders[] = {
        {QStringLiteral("r.due"), QStringLiteral("r.id"), false, true},
        {QStringLiteral("r.due"), QStringLiteral("r.id"), true, true},
        {QStringLiteral("r.id"), QStringLiteral("r.id"), true, false},
        {QStringLiteral("o.name || r.id"), QStringLiteral("r.id"), false, false},
    };
    for (const repo::KeysetOrder& order : orders) {
        SCOPED_TRACE(order.orderBy().toStdString());
        const QStringList whole = idsIn(order, std::nullopt, 100);
        ASSERT_EQ(whole.size(), 8);
        QStringList paged;
        std::optional<PageCursor> after;
        // Eight rows in twos take four full pages and an empty fifth. The limit stops a cursor
        // that fails to advance, and the comparison below then reports the repeated rows.
        for (int guard = 0; guard < 20; ++guard) {
            const QStringList page = idsIn(order, after, 2);
            paged += page;
            if (page.size() < 2)
                break;
            after = last;
        }
        EXPECT_EQ(paged, whole);
    }
    // The NULL dates come first going up and last going down, in id order both ways.
    EXPECT_EQ(idsIn(orders[0], std::nullopt, 100),
              (QStringList{"b", "e", "g", "d", "a", "c", "h", "f"}));
    EXPECT_EQ(idsIn(orders[1], std::nullopt, 100),
              (QStringList{"f", "h", "c", "a", "d", "g", "e", "b"}));
}

} // namespace
} // namespace tallimor::test

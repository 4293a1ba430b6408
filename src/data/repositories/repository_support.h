#pragma once
#include "data/executor.h"
#include "data/models/column_positions.h"
#include "data/models/page_cursor.h"
#include "data/transaction.h"

#include <optional>
#include <type_traits>

namespace tallimor {

class AppDatabase;

// Small pieces every repository needs; kept here so the rules live in one place.
namespace repo {

// The caller's open transaction when given, else the database itself.
Executor& executorFor(AppDatabase& database, Executor* txn);

// Runs `work` on the caller's open transaction when given, else in a transaction of its
// own that commits when `work` returns. An operation of several statements goes through
// here so it is all or nothing; a call made inside the caller's transaction must join it,
// because SQLite cannot nest BEGIN.
template <typename Work>
auto inTransaction(AppDatabase& database, Executor* txn, Work&& work) -> std::invoke_result_t<Work&, Executor&>
{
    if (txn)
        return work(*txn);
    Transaction own(database);
    if constexpr (std::is_void_v<std::invoke_result_t<Work&, Executor&>>) {
        work(own);
        own.commit();
    } else {
        auto result = work(own);
        own.commit();
        return result;
    }
}

// "%text%" for a LIKE condition from the trimmed search text; absent when there is no
// search or it is blank. The text is bound as an argument, so it cannot change the
// statement; '%' and '_' typed by the user stay wildcards on purpose.
std::optional<QString> likePattern(const std::optional<QString>& search);
// Up to this many matches a search takes its rows from the full-text index and sorts them;
// with more, walking the list's index in order finds a page sooner.
constexpr int kFewSearchMatches = 500;

// Whether the file has this index. A statement may name one (INDEXED BY) only when it is
// there: a file of a newer program is opened without the indexes this one adds, and SQLite
// refuses a statement naming an index it lacks.
bool hasIndex(Executor& executor, const QString& name);

// Query options for the rows meeting `where`, in `orderBy` order when given.
QueryOptions matching(const QString& where, const QVariantList& whereArgs, const QString& orderBy = {},
                      std::optional<int> limit = std::nullopt);

// A WHERE clause built from conditions joined by AND, with their arguments in order.
struct Conditions {
    QStringList parts;
    QVariantList args;

    void add(const QString& condition, const QVariantList& conditionArgs = {});
    // Leaves out the rows with these ids (none: no condition).
    void excludeIds(const QStringList& ids);
    QString where() const;
    QueryOptions options(const QString& orderBy = {}, std::optional<int> limit = std::nullopt) const;
};

// The order of a listing read in keyset pages: by `key`, an expression as the statement
// needs it ("name COLLATE NOCASE", "r.due_date" in a join), ties broken by `id`. A nullable
// key sorts its NULLs where SQLite puts them: first going up, last going down.
struct KeysetOrder {
    QString key;
    QString id = QStringLiteral("id");
    bool descending = false;
    bool nullable = false;

    QString orderBy() const;
    // Adds the condition for the rows after `after` in this order.
    void addAfter(Conditions& conditions, const PageCursor& after) const;
};

// Up to `limit` rows meeting `conditions`, in `order`, after `after`: a keyset page. With an
// index on (key, id) SQLite seeks to the cursor and stops after the page, whatever the
// table's size; no OFFSET, so a page never skips or repeats rows that moved.
QueryOptions keysetPageOptions(Conditions conditions, const KeysetOrder& order, const std::optional<PageCursor>& after,
                               int limit);

// Room to reserve for the rows `options` will give: its limit, or for a whole table its row
// count. A list grown row by row moves every record it holds again at each growth; SQLite
// counts a table from its smallest index, without reading the rows, for much less.
qsizetype expectedRowCount(Executor& executor, const QString& table, const QueryOptions& options);

// The rows of `table` meeting `options`, each read into its record as it arrives.
template <typename Record>
QList<Record> records(Executor& executor, const QString& table, const QueryOptions& options)
{
    QList<Record> result;
    result.reserve(expectedRowCount(executor, table, options));
    RecordReader<Record> reader;
    executor.forEach(table, options, [&](const ResultRow& row) { result.append(reader(row)); });
    return result;
}

template <typename Record>
QList<Record> keysetPage(Executor& executor, const QString& table, const Conditions& conditions,
                         const KeysetOrder& order, const std::optional<PageCursor>& after, int limit)
{
    QList<Record> result;
    result.reserve(limit);
    RecordReader<Record> reader;
    executor.forEach(table, keysetPageOptions(conditions, order, after, limit),
                     [&](const ResultRow& row) { result.append(reader(row)); });
    return result;
}

// Writes a record's columns over its row, found by "id = ?". The id column itself is left
// out: its value cannot change, and naming it would make SQLite check every table that
// refers to this one, scanning those without an index on each write.
int updateById(Executor& executor, const QString& table, Row columns, const QString& id);

// The first row of a result, or absent when there is none.
std::optional<Row> firstRow(const Rows& rows);

// The row of `table` with this id (only `columns` when given), or absent when there is none.
std::optional<Row> rowById(Executor& executor, const QString& table, const QString& id, const QStringList& columns = {});
// That row read into its record.
template <typename Record>
std::optional<Record> byId(Executor& executor, const QString& table, const QString& id)
{
    const std::optional<Row> row = rowById(executor, table, id);
    if (!row)
        return std::nullopt;
    return Record::fromMap(*row);
}

} // namespace repo
} // namespace tallimor

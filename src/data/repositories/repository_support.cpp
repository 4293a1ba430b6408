/*
 * Builds the SQL text, bound arguments and query options that repositories share, and runs a few
 * small lookups on the executor it is handed. A listing gathers its filters in Conditions,
 * KeysetOrder adds the cursor's condition to them, and matching() packs the result into
 * QueryOptions. Arguments are bound by position, so the text and arguments of a condition must be
 * added together and in the same order.
 */
#include "data/repositories/repository_support.h"

#include "data/app_database.h"

#include <algorithm>

namespace tallimor::repo {

// The conversion needs AppDatabase as a complete type, which the header only forward-declares.
Executor& executorFor(AppDatabase& database, Executor* txn)
{
    return txn ? *txn : static_cast<Executor&>(database);
}

std::optional<QString> likePattern(const std::optional<QString>& search)
{
    if (!search)
        return std::nullopt;
    const QString trimmed = search->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return QStringLiteral("%") + trimmed + QStringLiteral("%");
}

// The comparison is case-sensitive, so `name` must be spelled as it was when the index was
// created.
bool hasIndex(Executor& executor, const QString& name)
{
    return !executor.rawQuery(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?"), {name}).isEmpty();
}

QueryOptions matching(const QString& where, const QVariantList& whereArgs, const QString& orderBy,
                      std::optional<int> limit)
{
    QueryOptions options;
    options.where = where;
    options.whereArgs = whereArgs;
    options.orderBy = orderBy;
    options.limit = limit;
    return options;
}

void Conditions::add(const QString& condition, const QVariantList& conditionArgs)
{
    parts << condition;
    args << conditionArgs;
}

// Two ids give "id NOT IN (?, ?)" and two arguments. The column is the bare `id`, so in a join it
// must name just one column.
void Conditions::excludeIds(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    QStringList marks;
    for (const QString& id : ids) {
        marks << QStringLiteral("?");
        args << id;
    }
    parts << QStringLiteral("id NOT IN (%1)").arg(marks.join(QStringLiteral(", ")));
}

QString Conditions::where() const
{
    if (parts.size() <= 1)
        return parts.value(0);
    // A part may hold an OR, as addAfter's do, and AND binds tighter: unwrapped, "a AND b OR c"
    // would let rows through on c alone.
    QStringList wrapped;
    for (const QString& part : parts)
        wrapped << QStringLiteral("(") + part + QStringLiteral(")");
    return wrapped.join(QStringLiteral(" AND "));
}

QueryOptions Conditions::options(const QString& orderBy, std::optional<int> limit) const
{
    return matching(where(), args, orderBy, limit);
}

QString KeysetOrder::orderBy() const
{
    // Key and id share one direction because addAfter compares them as a pair with a single
    // operator.
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    return key + direction + QStringLiteral(", ") + id + direction;
}

void KeysetOrder::addAfter(Conditions& conditions, const PageCursor& after) const
{
    const QString beyond = descending ? QStringLiteral("<") : QStringLiteral(">");
    // Pairs compare by key first, then id: going up after ("Drill", "b"), both ("Drill", "c") and
    // ("Hammer", "a") follow.
    const QString byValue = QStringLiteral("(%1, %2) %3 (?, ?)").arg(key, id, beyond);
    if (!nullable) {
        conditions.add(byValue, {after.key, after.id});
        return;
    }
    // A comparison with NULL is never true: the NULL keys, first going up and last going
    // down, are named on their own.
    const QString nullKey = QStringLiteral("%1 IS NULL").arg(key);
    const QString nullKeyAfter = QStringLiteral("(%1 AND %2 %3 ?)").arg(nullKey, id, beyond);
    // From a NULL key going down, only NULL rows with smaller ids remain; going up, the larger ids
    // remain and then every row with a key.
    if (after.keyIsNull()) {
        if (descending)
            conditions.add(nullKeyAfter, {after.id});
        else
            conditions.add(nullKeyAfter + QStringLiteral(" OR %1 IS NOT NULL").arg(key), {after.id});
    } else if (descending) {
        conditions.add(byValue + QStringLiteral(" OR ") + nullKey, {after.key, after.id});
    } else {
        // Going up, the NULL rows are already behind the cursor, and the comparison leaves them
        // out.
        conditions.add(byValue, {after.key, after.id});
    }
}

// `conditions` is a copy, so the caller can reuse its own for the next page.
QueryOptions keysetPageOptions(Conditions conditions, const KeysetOrder& order, const std::optional<PageCursor>& after,
                               int limit)
{
    if (after)
        order.addAfter(conditions, *after);
    return conditions.options(order.orderBy(), limit);
}

qsizetype expectedRowCount(Executor& executor, const QString& table, const QueryOptions& options)
{
    if (options.limit)
        return std::max(0, *options.limit);
    // A filtered listing would pay its filter twice to be counted; it grows as it reads.
    if (!options.where.isEmpty())
        return 0;
    QueryOptions counting;
    counting.columns = QStringList{QStringLiteral("count(*) AS n")};
    return qsizetype(executor.query(table, counting).value(0).value(QStringLiteral("n")).toLongLong());
}

int updateById(Executor& executor, const QString& table, Row columns, const QString& id)
{
    columns.remove(QStringLiteral("id"));
    return executor.update(table, columns, QStringLiteral("id = ?"), {id});
}

std::optional<Row> firstRow(const Rows& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<Row> rowById(Executor& executor, const QString& table, const QString& id, const QStringList& columns)
{
    QueryOptions options = matching(QStringLiteral("id = ?"), {id}, {}, 1);
    options.columns = columns;
    return firstRow(executor.query(table, options));
}

} // namespace tallimor::repo

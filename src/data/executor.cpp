/*
 * Builds SQL text and runs it through forEachResult for reads and execute for writes. Values
 * travel as bound arguments, while table names, column names, conditions and orderings go into the
 * text as given, so they must already be valid SQL. Reads come in two forms: visitors that see one
 * row at a time, and rawQuery and query, which gather the whole result in memory.
 */
#include "data/executor.h"

namespace tallimor {

namespace {

// An empty option leaves its clause out, but a limit of 0 is still written and gives no rows.
// Columns id and name, where "price > ?" and limit 5 on items give SELECT id, name FROM items
// WHERE price > ? LIMIT 5.
QString selectStatement(const QString& table, const QueryOptions& options)
{
    QString sql = QStringLiteral("SELECT ")
        + (options.columns.isEmpty() ? QStringLiteral("*") : options.columns.join(QStringLiteral(", ")))
        + QStringLiteral(" FROM ") + table;
    if (!options.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + options.where;
    if (!options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    if (options.limit)
        sql += QStringLiteral(" LIMIT ") + QString::number(*options.limit);
    return sql;
}

} // namespace

// One Row is reused for the whole result, so a visitor that keeps it must copy it, as rawQuery
// does by appending. Names are read once, on the first row; when two columns share a name, the
// later value wins.
void Executor::forEachRow(const QString& sql, const QVariantList& args, const RowVisitor& visit)
{
    QStringList names;
    Row row;
    forEachResult(sql, args, [&](const ResultRow& result) {
        const int columns = result.columnCount();
        if (names.isEmpty()) {
            for (int i = 0; i < columns; ++i)
                names << result.columnName(i);
            row.reserve(columns);
        }
        for (int i = 0; i < columns; ++i)
            row[names.at(i)] = result.value(i);
        visit(row);
    });
}

Rows Executor::rawQuery(const QString& sql, const QVariantList& args)
{
    Rows rows;
    forEachRow(sql, args, [&rows](const Row& row) { rows.append(row); });
    return rows;
}

Rows Executor::query(const QString& table, const QueryOptions& options)
{
    return rawQuery(selectStatement(table, options), options.whereArgs);
}

void Executor::forEach(const QString& table, const QueryOptions& options, const ResultVisitor& visit)
{
    forEachResult(selectStatement(table, options), options.whereArgs, visit);
}

// `values` must not be empty, as SQLite rejects an empty column list. keys() and the iterator run
// in the same order, which pairs each ? with its column.
qint64 Executor::insert(const QString& table, const Row& values, ConflictRule conflict)
{
    QString verb = QStringLiteral("INSERT");
    // Replace deletes the row in conflict, so columns not in `values` get their defaults and do
    // not keep their old contents.
    if (conflict == ConflictRule::Replace)
        verb = QStringLiteral("INSERT OR REPLACE");
    else if (conflict == ConflictRule::Ignore)
        verb = QStringLiteral("INSERT OR IGNORE");

    QStringList placeholders;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        placeholders << QStringLiteral("?");
        args << it.value();
    }
    const QString sql = verb + QStringLiteral(" INTO ") + table + QStringLiteral(" (")
        + values.keys().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
        + placeholders.join(QStringLiteral(", ")) + QStringLiteral(")");
    execute(sql, args);
    return lastInsertRowId();
}

// The new values are bound before whereArgs, following the ? marks: setting price to 5 where "id =
// ?" with 7 binds 5, then 7. An empty `where` changes every row.
int Executor::update(const QString& table, const Row& values, const QString& where, const QVariantList& whereArgs)
{
    QStringList assignments;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        assignments << it.key() + QStringLiteral(" = ?");
        args << it.value();
    }
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return execute(sql, args + whereArgs);
}

// An empty `where` deletes every row of the table.
int Executor::remove(const QString& table, const QString& where, const QVariantList& whereArgs)
{
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return execute(sql, whereArgs);
}

} // namespace tallimor

#include "data/search_index.h"

#include "data/app_database.h"
#include "data/executor.h"

namespace tallimor::search_index {
namespace {


QString noteChange(const Source& source, const QString& row)
{
    return QStringLiteral("INSERT OR IGNORE INTO %1(row_id) VALUES (%2.rowid); ").arg(source.changes, row);
}

QString trigger(const Source& source, const QString& suffix) { return source.table + QStringLiteral("_search_") + suffix; }

// Carries the noted rows into the index: their rows as they now are, or nothing for a row gone.
void catchUp(Executor& executor, const Source& source)
{
    if (executor.rawQuery(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(source.changes)).isEmpty())
        return;
    // One commit for all three, or a part of the caller's transaction when it has one.
    executor.execute(QStringLiteral("SAVEPOINT search_catch_up"));
    try {
        executor.execute(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT row_id FROM %2)").arg(source.index, source.changes));
        executor.execute(QStringLiteral("INSERT INTO %1(rowid, %2) SELECT rowid, %2 FROM %3 WHERE rowid IN (SELECT row_id FROM %4)")
                             .arg(source.index, source.columns.join(QStringLiteral(", ")), source.table, source.changes));
        executor.execute(QStringLiteral("DELETE FROM %1").arg(source.changes));
    } catch (...) {
        executor.execute(QStringLiteral("ROLLBACK TO search_catch_up"));
        executor.execute(QStringLiteral("RELEASE search_catch_up"));
        throw;
    }
    executor.execute(QStringLiteral("RELEASE search_catch_up"));
}

// A file of a newer program is left as it is, so its index may not follow its tables.
bool followsThisProgram(Executor& executor)
{
    const Rows version = executor.rawQuery(QStringLiteral("PRAGMA user_version"));
    return !version.isEmpty() && version.first().value(QStringLiteral("user_version")).toInt() <= AppDatabase::kSchemaVersion;
}

bool isComplete(Executor& executor, const Source& source)
{
    QStringList marks;
    QVariantList names;
    for (const QString& name : source.objectNames()) {
        marks << QStringLiteral("?");
        names << name;
    }
    const Rows rows = executor.rawQuery(
        QStringLiteral("SELECT count(*) AS n FROM sqlite_schema WHERE name IN (%1)").arg(marks.join(QStringLiteral(", "))), names);
    return !rows.isEmpty() && rows.first().value(QStringLiteral("n")).toInt() == names.size();
}

void drop(Executor& executor, const Source& source)
{
    for (const QString& suffix : {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")})
        executor.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger(source, suffix)));
    executor.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(source.index));
    executor.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(source.changes));
}

void create(Executor& executor, const Source& source)
{
    for (const QString& statement : source.createStatements())
        executor.execute(statement);
    executor.execute(QStringLiteral("INSERT INTO %1(rowid, %2) SELECT rowid, %2 FROM %3")
                         .arg(source.index, source.columns.join(QStringLiteral(", ")), source.table));
}

// A phrase of the trigram tokenizer: the text as it is, its quotes doubled.
QString phrase(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QStringList Source::createStatements() const
{
    const QString changed = columns.join(QStringLiteral(", "));
    return {
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram')").arg(index, changed),
        QStringLiteral("CREATE TABLE %1 (row_id INTEGER PRIMARY KEY)").arg(changes),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3END")
            .arg(trigger(*this, QStringLiteral("insert")), table, noteChange(*this, QStringLiteral("new"))),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4%5END")
            .arg(trigger(*this, QStringLiteral("update")), changed, table, noteChange(*this, QStringLiteral("old")),
                 noteChange(*this, QStringLiteral("new"))),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3END")
            .arg(trigger(*this, QStringLiteral("delete")), table, noteChange(*this, QStringLiteral("old"))),
    };
}

QStringList Source::objectNames() const
{
    return {index, changes, trigger(*this, QStringLiteral("insert")), trigger(*this, QStringLiteral("update")),
            trigger(*this, QStringLiteral("delete"))};
}

const Source& items()
{
    static const Source source{QStringLiteral("inventory_items"), QStringLiteral("inventory_items_search"),
                               QStringLiteral("inventory_items_search_changes"),
                               {QStringLiteral("name"), QStringLiteral("sku"), QStringLiteral("category")}};
    return source;
}

const Source& customers()
{
    static const Source source{QStringLiteral("customers"), QStringLiteral("customers_search"),
                               QStringLiteral("customers_search_changes"),
                               {QStringLiteral("name"), QStringLiteral("business_name"), QStringLiteral("phone"),
                                QStringLiteral("email")}};
    return source;
}

const QList<Source>& sources()
{
    static const QList<Source> all{items(), customers()};
    return all;
}

void ensure(Executor& executor)
{
    for (const Source& source : sources()) {
        if (isComplete(executor, source)) {
            catchUp(executor, source);
            continue;
        }
        // A part missing (the file of an earlier program, or one someone altered): the index
        // cannot be trusted to have followed every change, so it is made again.
        drop(executor, source);
        create(executor, source);
    }
}

void rebuild(Executor& executor)
{
    for (const Source& source : sources()) {
        drop(executor, source);
        create(executor, source);
    }
}

void catchUpAll(Executor& executor)
{
    if (!followsThisProgram(executor))
        return;
    for (const Source& source : sources()) {
        if (isComplete(executor, source))
            catchUp(executor, source);
    }
}

std::optional<Narrowing> narrowing(Executor& executor, const Source& source, const std::optional<QString>& search, int few)
{
    if (!search)
        return std::nullopt;
    const QString text = search->trimmed();
    // The tokenizer needs three characters (not UTF-16 units); '%' and '_' are the LIKE
    // test's wildcards, which the index does not know.
    if (text.toUcs4().size() < 3 || text.contains(u'%') || text.contains(u'_'))
        return std::nullopt;
    if (!followsThisProgram(executor) || !isComplete(executor, source))
        return std::nullopt;
    // A search reads: carrying the changes in here would wait on any writer, such as a large
    // import on its own connection. The rows changed since the index last caught up are
    // candidates as they stand (the list's own LIKE tests decide), unless they are too many
    // for that to stay quick; only then are they carried in first.
    const Rows pending = executor.rawQuery(
        QStringLiteral("SELECT count(*) AS n FROM (SELECT 1 FROM %1 LIMIT ?)").arg(source.changes), {few + 1});
    if (!pending.isEmpty() && pending.first().value(QStringLiteral("n")).toInt() > few)
        catchUp(executor, source);
    const QString candidates =
        QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? UNION SELECT row_id FROM %2").arg(source.index, source.changes);
    const QString condition = QStringLiteral("rowid IN (%1)").arg(candidates);
    const Rows counted = executor.rawQuery(QStringLiteral("SELECT count(*) AS n FROM (%1 LIMIT ?)").arg(candidates),
                                           {phrase(text), few + 1});
    if (counted.isEmpty() || counted.first().value(QStringLiteral("n")).toInt() > few)
        return std::nullopt;
    return Narrowing{condition, phrase(text)};
}

} // namespace tallimor::search_index

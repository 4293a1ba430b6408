#include "data/repositories/repository_support.h"

#include "data/app_database.h"

namespace tallimor::repo {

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

} // namespace tallimor::repo

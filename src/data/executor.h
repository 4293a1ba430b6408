#pragma once
#include "data/result_row.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantHash>
#include <functional>
#include <optional>

namespace tallimor {

using Row = QVariantHash;
using Rows = QList<QVariantHash>;

enum class ConflictRule { None, Replace, Ignore };

struct QueryOptions {
    QStringList columns;        // empty: every column
    QString where;              // with '?' placeholders
    QVariantList whereArgs;
    QString orderBy;
    std::optional<int> limit;
};

// Carries statements to the one SQLite connection. The database runs each statement on
// its own; an open Transaction runs them inside its BEGIN EXCLUSIVE … COMMIT. Table and
// column names come from the program's code, never from input; values always travel as
// bound arguments. Every failure throws DatabaseError.
class Executor {
public:
    virtual ~Executor() = default;

    // Hands each result row to `visit` as it is read, values left where SQLite has them
    // until asked for: a listing reads each row straight into its record and keeps
    // nothing else, which for a large table is most of its cost.
    using ResultVisitor = std::function<void(const ResultRow&)>;
    // The same, each row made into a column-name → value hash first (small results).
    using RowVisitor = std::function<void(const Row&)>;

    // The two primitives both implementations provide.
    virtual void forEachResult(const QString& sql, const QVariantList& args, const ResultVisitor& visit) = 0;
    // Runs a statement that returns no rows; answers the number of changed rows.
    virtual int execute(const QString& sql, const QVariantList& args = {}) = 0;

    void forEachRow(const QString& sql, const QVariantList& args, const RowVisitor& visit);
    Rows rawQuery(const QString& sql, const QVariantList& args = {});
    Rows query(const QString& table, const QueryOptions& options = {});
    void forEach(const QString& table, const QueryOptions& options, const ResultVisitor& visit);
    // Answers the rowid of the new row.
    qint64 insert(const QString& table, const Row& values, ConflictRule conflict = ConflictRule::None);
    int update(const QString& table, const Row& values, const QString& where, const QVariantList& whereArgs);
    int remove(const QString& table, const QString& where, const QVariantList& whereArgs);

    // The rowid of the row inserted last on this connection.
    virtual qint64 lastInsertRowId() = 0;
};

} // namespace tallimor

#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace tallimor {

class Executor;

// SQLite's full-text index (FTS5, trigram tokenizer) over the text columns a list's search
// tests, so that a search with few matches finds them at once instead of testing every row.
//
// The index follows its table through triggers that note the changed rows in a table of
// their own; the changes are carried into the index at open and after an import, and a
// search takes the rows noted meanwhile as candidates of their own. The
// triggers cannot write the index itself: a virtual table is not allowed in a trigger while
// `trusted_schema` is off, and it stays off for files brought in from elsewhere.
namespace search_index {

struct Source {
    QString table;      // "inventory_items"
    QString index;      // the FTS5 table
    QString changes;    // rowids changed since the index last caught up
    QStringList columns;

    // Every object of the program's schema this source adds, by CREATE statement.
    QStringList createStatements() const;
    QStringList objectNames() const;
};

const Source& items();
const Source& customers();
const QList<Source>& sources();

// At every open of a file of this version or older: whatever is missing is made (and filled
// from its table), and changes noted meanwhile are carried in.
void ensure(Executor& executor);
// Carries the changes noted since the index last caught up into it: after a large write,
// so that the next search does not carry them all on the reading connection.
void catchUpAll(Executor& executor);
// A restored copy: every search object is dropped and made again from the tables, so nothing
// the file brought in its index stands.
void rebuild(Executor& executor);

// A condition on `source.table`'s rowid keeping only rows that may match `search` (the list's
// own LIKE tests still decide), when the index can answer and finds no more than `few` rows;
// absent where the list walks its name index instead: no index in this file, text shorter
// than three characters, LIKE wildcards in it, or many matches.
struct Narrowing {
    QString condition;  // "rowid IN (SELECT …)"
    QString text;       // its argument
};
std::optional<Narrowing> narrowing(Executor& executor, const Source& source, const std::optional<QString>& search,
                                   int few);

} // namespace search_index
} // namespace tallimor

#pragma once
#include <QString>

namespace tallimor::shop {

// Removes a database file with the journal, write-ahead log and shared-memory files SQLite
// may keep beside it: a log left beside a new file of the same name would be replayed into
// that file and corrupt it.
void removeDatabaseFiles(const QString& path);

// Merges a write-ahead log an earlier run left beside the file at `path` into the file
// itself (by opening and closing it), so that a plain copy of the file holds everything.
void settleLog(const QString& path);

} // namespace tallimor::shop

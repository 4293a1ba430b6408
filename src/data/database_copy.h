#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <stdexcept>

struct sqlite3;

namespace tallimor {

// Pages copied so far out of the source's page count; called between steps of a copy.
using CopyProgress = std::function<void(int copied, int total)>;

// A copy stopped because its owner asked it to (the program is closing).
class CopyCancelled : public std::runtime_error {
public:
    CopyCancelled() : std::runtime_error("The copy was cancelled.") {}
};

// 1024 pages of 4 KiB: a few milliseconds a step, so progress moves and a cancel is seen soon.
inline constexpr int kPagesPerCopyStep = 1024;

// Copies the main database of `source` over that of `destination` with SQLite's online
// backup API, kPagesPerCopyStep pages a step. The destination's write transaction spans
// every step, so a copy that fails or is cancelled leaves the destination as it was.
// A destination in write-ahead-log mode stays in it. Throws DatabaseError or CopyCancelled.
void copyPages(sqlite3* destination, sqlite3* source, const CopyProgress& progress = {},
               const std::atomic_bool* cancel = nullptr);

// Copies the database file at `sourcePath` into a new file at `destinationPath` (replacing
// any file there). The source gets a read connection of its own that holds one read
// transaction through the whole copy: in write-ahead-log mode that is one snapshot, so the
// copy is consistent whatever other connections commit meanwhile, and it blocks none of
// them. The copy keeps a rollback journal, so it is one self-contained file with no log
// beside it. On failure nothing is left at `destinationPath`.
void copyDatabaseFile(const QString& sourcePath, const QString& destinationPath, const CopyProgress& progress = {},
                      const std::atomic_bool* cancel = nullptr);

// The same copy from a file nothing else writes (a backup the owner chose): the source is
// opened as unchanging, so nothing is written beside it and one on a read-only disk or in
// a read-only folder copies as well.
void copyBackupFile(const QString& sourcePath, const QString& destinationPath, const CopyProgress& progress = {});

// The URI that opens the file at `path` as unchanging (SQLite's `immutable`): read without
// locks, log or shared memory. For files nothing writes while they are open.
QByteArray unchangingFileUri(const QString& path);

// Whether the database file at `path` passes SQLite's quick check: every page of every
// table and index readable and well formed, without comparing indexes to their tables
// (a few seconds for a copy of the large benchmark shop). Throws DatabaseError when the
// file cannot be opened at all.
bool passesQuickCheck(const QString& path);

// Copies the database file at `sourcePath` over the main database of `destination`, as
// copyPages does. The source is a copy of the program's own, in rollback-journal mode:
// when its page size is not the destination's it is rebuilt with the destination's first,
// since SQLite cannot copy pages of another size into a file in write-ahead-log mode.
void copyFileInto(sqlite3* destination, const QString& sourcePath, const CopyProgress& progress = {});
// The same into the existing database file at `destinationPath`, through a connection of its own.
void copyFileOver(const QString& destinationPath, const QString& sourcePath);

} // namespace tallimor

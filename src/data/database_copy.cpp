/*
 * Copies whole SQLite databases page by page and checks the result. The file-level functions open
 * short-lived Connection objects and hand their handles to copyPages, which runs the backup loop.
 * Copies into a new file go through copyInto, which holds the source's snapshot and deletes a
 * half-made file; copies over an existing database go through copyFileInto, which first matches
 * page sizes. Errors leave as DatabaseError, so handles are closed by scope and statements
 * finalized before their connection closes.
 */
#include "data/database_copy.h"

#include "data/database_error.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace tallimor {
namespace {

// With a connection, both message and code come from its last error and `code` is ignored, so call
// this before anything else runs on that connection.
[[noreturn]] void fail(sqlite3* connection, int code)
{
    const QString message = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(message, connection ? sqlite3_extended_errcode(connection) : code);
}

void execute(sqlite3* connection, const char* sql)
{
    const int result = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        fail(connection, result);
}

// One connection, closed when it goes out of scope.
struct Connection {
    Connection(const QString& path, int flags) : Connection(QFile::encodeName(path), flags) {}
    Connection(const QByteArray& name, int flags)
    {
        // SQLite usually hands back a handle even when opening fails, and that handle holds the
        // error. Message and code are read before the close frees it, and the close is done by
        // hand because a constructor that throws never reaches the destructor.
        const int opened = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
        if (opened != SQLITE_OK) {
            const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(opened));
            const int code = handle ? sqlite3_extended_errcode(handle) : opened;
            sqlite3_close(handle);
            throw DatabaseError(message, code);
        }
        // A locked database is retried for up to 5000 ms before SQLITE_BUSY comes back.
        sqlite3_busy_timeout(handle, 5000);
    }
    ~Connection() { sqlite3_close(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* handle = nullptr;
};

int pageSizeOf(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA page_size", -1, &statement, nullptr) != SQLITE_OK)
        fail(connection, sqlite3_errcode(connection));
    // 0 stands for an unknown size; copyFileInto then skips the rebuild.
    const int size = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    return size;
}

void copyInto(const QString& destinationPath, Connection& source, const CopyProgress& progress, const std::atomic_bool* cancel)
{
    // BEGIN alone reads nothing, so the SELECT is what starts the snapshot. The destination has a
    // block of its own so that it is closed before the COMMIT, and on an error before the handler
    // deletes its files.
    try {
        // The read transaction pins one snapshot for every step; without it each step
        // would read afresh, and a commit elsewhere would restart the copy.
        execute(source.handle, "BEGIN; SELECT count(*) FROM sqlite_schema;");
        {
            Connection destination(destinationPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
            copyPages(destination.handle, source.handle, progress, cancel);
            // The copied header names the source's log mode; a backup is one file.
            execute(destination.handle, "PRAGMA journal_mode = DELETE");
        }
        execute(source.handle, "COMMIT");
    } catch (...) {
        // SQLite may have left side files next to the database, so they go with it. Rethrowing
        // keeps the type, so a caller can still tell CopyCancelled from DatabaseError.
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(destinationPath + suffix);
        throw;
    }
}

} // namespace

QByteArray unchangingFileUri(const QString& path)
{
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("immutable=1"));
    return uri.toEncoded();
}

void copyPages(sqlite3* destination, sqlite3* source, const CopyProgress& progress, const std::atomic_bool* cancel)
{
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        fail(destination, sqlite3_errcode(destination));
    int stepped = SQLITE_OK;
    while (true) {
        // Checked before each step, so a cancel that arrives during the last step comes too late
        // and the copy stands.
        if (cancel && cancel->load()) {
            sqlite3_backup_finish(backup); // rolls the destination back
            throw CopyCancelled();
        }
        stepped = sqlite3_backup_step(backup, kPagesPerCopyStep);
        if (stepped != SQLITE_OK)
            break;
        // For 2500 pages this reports 1024 and then 2048. The third step copies the remaining 452
        // and returns SQLITE_DONE, which leaves the loop; the full count is reported at the end,
        // once finishing has succeeded.
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    }
    // Read before the finish, which frees the backup object.
    const int total = sqlite3_backup_pagecount(backup);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        fail(destination, stepped);
    if (finished != SQLITE_OK)
        fail(destination, finished);
    if (progress)
        progress(total, total);
}

void copyDatabaseFile(const QString& sourcePath, const QString& destinationPath, const CopyProgress& progress,
                      const std::atomic_bool* cancel)
{
    // Removed before the source is opened, so a source that cannot be opened leaves no older copy
    // to be mistaken for a new one.
    QFile::remove(destinationPath);
    Connection source(sourcePath, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    copyInto(destinationPath, source, progress, cancel);
}

void copyBackupFile(const QString& sourcePath, const QString& destinationPath, const CopyProgress& progress)
{
    QFile::remove(destinationPath);
    Connection source(unchangingFileUri(sourcePath), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    copyInto(destinationPath, source, progress, nullptr);
}

bool passesQuickCheck(const QString& path)
{
    Connection connection(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    sqlite3_stmt* statement = nullptr;
    // The argument 1 stops the check at the first problem. A sound file gives a single row reading
    // "ok".
    if (sqlite3_prepare_v2(connection.handle, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        return false; // a schema SQLite cannot read is damage too
    // The text belongs to the statement, so it is compared before the finalize. A failed step or a
    // null text counts as not ok.
    const bool ok = sqlite3_step(statement) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") == 0;
    sqlite3_finalize(statement);
    return ok;
}

void copyFileInto(sqlite3* destination, const QString& sourcePath, const CopyProgress& progress)
{
    if (const int wanted = pageSizeOf(destination); wanted > 0) {
        Connection reshaped(sourcePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        if (pageSizeOf(reshaped.handle) != wanted) {
            const QByteArray resize = QByteArrayLiteral("PRAGMA page_size = ") + QByteArray::number(wanted);
            execute(reshaped.handle, resize.constData());
            execute(reshaped.handle, "VACUUM");
        }
    }
    Connection source(sourcePath, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    copyPages(destination, source.handle, progress);
}

void copyFileOver(const QString& destinationPath, const QString& sourcePath)
{
    // Opened without SQLITE_OPEN_CREATE, so a missing destination is an error and not a new empty
    // database.
    Connection destination(destinationPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    copyFileInto(destination.handle, sourcePath);
}

} // namespace tallimor

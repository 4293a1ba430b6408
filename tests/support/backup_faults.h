#pragma once
#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace tallimor::test {

// Lays in `folder` what backups killed at each step leave: a database copy with its journal
// (killed during the copy), an images folder without its database (killed between the two
// renames) and a half-copied images folder. Answers the paths, all of which must go.
inline QStringList plantCrashLeftovers(const QString& folder)
{
    const QDir dir(folder);
    QDir().mkpath(folder);
    const QStringList files{dir.filePath(QStringLiteral("tallimor-2026-12-10-093000.db.part")),
                            dir.filePath(QStringLiteral("tallimor-2026-12-10-093000.db.part-journal")),
                            dir.filePath(QStringLiteral("tallimor-2026-12-11-093000.db.part")),
                            dir.filePath(QStringLiteral("tallimor-2026-12-11-093000.files/sig-a.png")),
                            dir.filePath(QStringLiteral("tallimor-2026-12-12-093000_2.files.part/sig-a.png"))};
    for (const QString& file : files) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!writeBytes(file, "cut short"))
            return {};
    }
    return files + QStringList{dir.filePath(QStringLiteral("tallimor-2026-12-11-093000.files")),
                               dir.filePath(QStringLiteral("tallimor-2026-12-12-093000_2.files.part"))};
}

// Overwrites the first page of the customers table at `path` with garbage, as a failing disk
// would: the file still opens, but SQLite's checks fail. Answers whether it could.
[[nodiscard]] inline bool damageCustomersTable(const QString& path)
{
    sqlite3* handle = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &handle);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = 'customers'",
                       -1, &statement, nullptr);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    const qint64 page = found ? sqlite3_column_int64(statement, 0) : 0;
    const qint64 size = found ? sqlite3_column_int64(statement, 1) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    QFile file(path);
    return found && file.open(QIODevice::ReadWrite) && file.seek((page - 1) * size) && file.write(QByteArray(size, '\x5a')) == size;
}

} // namespace tallimor::test

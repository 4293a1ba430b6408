/*
 * Decides whether a file can be restored as a backup, and throws BackupRefused with the reason
 * when it cannot. checkBackupFile goes from cheap tests to costly ones: the path, the raw header
 * bytes, a log beside the file, then the version, the tables and, for a whole check, the integrity
 * as SQLite reports them. The first test that fails ends the check, so their order settles which
 * reason the owner is told. ReadConnection turns SQLite's own failures into the same exception,
 * and backupProblemSentence supplies its text.
 */
#include "backups/backup_check.h"

#include "data/app_database.h"
#include "data/database_copy.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <sqlite3.h>

namespace tallimor {
namespace {

constexpr int kHeaderSize = 100;

// Tables every version of the file has had; a database without them is someone else's.
const QStringList& tallimorTables()
{
    // checkBackupFile wants all of these, so a table introduced by a later schema version must
    // stay out of the list: backups made before it would be refused as NotTallimor.
    static const QStringList tables{QStringLiteral("business_profile"), QStringLiteral("inventory_items"),
                                    QStringLiteral("customers"),        QStringLiteral("rentals"),
                                    QStringLiteral("invoices"),         QStringLiteral("payments")};
    return tables;
}

// What the header says of the file: not SQLite's at all, or shorter than its page count.
void checkHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupRefused(BackupProblem::Missing);
    const QByteArray header = file.read(kHeaderSize);
    // The \0 written in the literal takes part in the comparison, which makes it 16 bytes long. A
    // file under 100 bytes, an empty one included, ends here, so the fixed offsets read below stay
    // inside the buffer.
    if (header.size() < kHeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw BackupRefused(BackupProblem::NotADatabase);
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint16 storedPageSize = qFromBigEndian<quint16>(bytes + 16);
    // 65536 does not fit in 16 bits, so the file format stores that page size as 1.
    const qint64 pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    // The page count is valid only when written by the same change as the counter at 92.
    const bool countValid = qFromBigEndian<quint32>(bytes + 24) == qFromBigEndian<quint32>(bytes + 92);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
    // 992. A stored size of zero is also stopped here, before it could become the divisor below.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        throw BackupRefused(BackupProblem::NotADatabase);
    // With 4096-byte pages and a count of 10, a file of 40000 bytes fails the remainder test; one
    // of 36864 passes it but is shorter than the 40960 its header promises. A file longer than its
    // count is let through.
    if (file.size() % pageSize != 0 || (countValid && file.size() < pageSize * pageCount))
        throw BackupRefused(BackupProblem::Truncated);
}

// Owns one read-only SQLite handle for the length of a check. Copying is deleted because two
// owners would close the same handle.
class ReadConnection {
public:
    explicit ReadConnection(const QString& path)
    {
        // The name is a URI, which SQLite would take for a plain path without the URI flag.
        // NOMUTEX leaves out the connection's own locking, so one thread at a time may use it.
        const int opened = sqlite3_open_v2(unchangingFileUri(path).constData(), &m_handle,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (opened != SQLITE_OK)
            refuse(opened);
        // Runs ahead of the other queries, so the limits on what the file's schema may call are in
        // force before that schema is used.
        column("PRAGMA trusted_schema = OFF");
    }
    ~ReadConnection() { sqlite3_close(m_handle); }
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    // Every row's first column as text.
    QStringList column(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK)
            refuse(sqlite3_extended_errcode(m_handle));
        QStringList values;
        int stepped = SQLITE_ROW;
        // SQLite's text pointer lasts only until the next step, so each value is copied into a
        // QString at once. A NULL column becomes a null string.
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
            values.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        // Finalized before a failure is thrown, since sqlite3_close declines to close a connection
        // that still has statements open. Finalizing after a failed step reports that step's error
        // again, so the code read next is still the right one.
        sqlite3_finalize(statement);
        if (stepped != SQLITE_DONE)
            refuse(sqlite3_extended_errcode(m_handle));
        return values;
    }

private:
    [[noreturn]] void refuse(int code)
    {
        // The handle is null when SQLite could not even allocate a connection; the text then comes
        // from the code alone.
        qWarning().noquote() << QStringLiteral("Backup check: SQLite %1: %2")
                                    .arg(code)
                                    .arg(QString::fromUtf8(m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(code)));
        // The low byte is the primary result code. An extended code such as SQLITE_IOERR_READ,
        // 266, becomes 10, SQLITE_IOERR, and so reaches the case below.
        switch (code & 0xFF) {
        case SQLITE_NOTADB:
            throw BackupRefused(BackupProblem::NotADatabase);
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
            // The file could not be read here: nothing says it is damaged.
            throw BackupRefused(BackupProblem::Missing);
        default:
            throw BackupRefused(BackupProblem::Damaged);
        }
    }

    sqlite3* m_handle = nullptr;
};

} // namespace

BackupRefused::BackupRefused(BackupProblem problem)
    : std::runtime_error(backupProblemSentence(problem).toStdString()), m_problem(problem)
{
}

QString backupProblemSentence(BackupProblem problem)
{
    switch (problem) {
    case BackupProblem::Missing:
        return QStringLiteral("This backup file could not be found or read. Nothing was changed.");
    case BackupProblem::NotADatabase:
        return QStringLiteral("This file is not a Tallimor backup. Nothing was changed.");
    case BackupProblem::NewerVersion:
        return QStringLiteral("This backup was made by a newer version of Tallimor; update Tallimor to restore it. "
                              "Nothing was changed.");
    case BackupProblem::Truncated:
        return QStringLiteral("This backup is incomplete (the file was cut short), so it cannot be restored. "
                              "Nothing was changed.");
    case BackupProblem::Damaged:
        return QStringLiteral("This backup is damaged, so it cannot be restored. Nothing was changed.");
    case BackupProblem::NotTallimor:
        return QStringLiteral("This file is a database, but not a Tallimor backup. Nothing was changed.");
    case BackupProblem::NotOwnSchema:
        return QStringLiteral("This backup's tables are not Tallimor's own, so it cannot be restored. Nothing was changed.");
    case BackupProblem::BrokenLinks:
        return QStringLiteral("Some records in this backup point to records it does not have, so it cannot be restored. "
                              "Nothing was changed.");
    case BackupProblem::LogBeside:
        return QStringLiteral("This backup was copied while Tallimor had it open, so part of it is still in the file beside it "
                              "whose name ends in \"-wal\". Close Tallimor where it was copied from, copy the file again and "
                              "restore that copy. Nothing was changed.");
    case BackupProblem::Link:
        return QStringLiteral("This is a shortcut to a file, not a backup; choose the backup file itself. Nothing was changed.");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new problem lacks its sentence.
    return QStringLiteral("This file cannot be restored. Nothing was changed.");
}

void checkBackupFile(const QString& path, BackupCheckDepth depth)
{
    const QFileInfo info(path);
    // Tested before isFile(), which follows a link and would accept its target.
    if (info.isSymLink())
        throw BackupRefused(BackupProblem::Link);
    if (path.isEmpty() || !info.isFile())
        throw BackupRefused(BackupProblem::Missing);
    checkHeader(path);
    // An unchanging read would pass over what the log holds, and a usual one would write
    // beside the owner's file.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        throw BackupRefused(BackupProblem::LogBeside);

    ReadConnection connection(path);
    const QStringList version = connection.column("PRAGMA user_version");
    // SQLite reports 0 for a database whose version was never set, so 0 marks a file as foreign
    // further down.
    const int stored = version.isEmpty() ? 0 : version.first().toInt();
    if (stored > AppDatabase::kSchemaVersion)
        throw BackupRefused(BackupProblem::NewerVersion);
    // Read before version 0 is judged, so a schema that cannot be read is refused for that failure
    // and not as NotTallimor.
    const QStringList tables = connection.column("SELECT name FROM sqlite_schema WHERE type = 'table'");
    if (stored < 1)
        throw BackupRefused(BackupProblem::NotTallimor);
    for (const QString& table : tallimorTables()) {
        if (!tables.contains(table))
            throw BackupRefused(BackupProblem::NotTallimor);
    }
    if (depth == BackupCheckDepth::Quick)
        return;
    const QStringList integrity = connection.column("PRAGMA integrity_check");
    // A sound database yields the single row "ok"; otherwise the rows describe the problems found.
    if (integrity != QStringList{QStringLiteral("ok")})
        throw BackupRefused(BackupProblem::Damaged);
}

} // namespace tallimor

#include "backups/backup_prepare.h"

#include "core/disk_space.h"
#include "data/app_database.h"
#include "backups/backup_check.h"
#include "backups/backup_failed.h"
#include "data/database_error.h"
#include "data/schema.h"
#include "data/revenue_changes.h"
#include "data/search_index.h"
#include "data/transaction.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <sqlite3.h>

namespace tallimor {
namespace {

// What of a file's schema the program relies on: each table's columns (name, declared
// type, hidden or generated) and every other object with its statement.
struct SchemaShape {
    QMap<QString, QStringList> tables;
    QMap<QString, QString> others; // "type name" → sql

    bool operator==(const SchemaShape&) const = default;
};

SchemaShape shapeOf(Executor& executor)
{
    SchemaShape shape;
    const Rows objects = executor.rawQuery(QStringLiteral("SELECT type, name, sql FROM sqlite_schema"));
    for (const Row& object : objects) {
        const QString type = object.value(QStringLiteral("type")).toString();
        const QString name = object.value(QStringLiteral("name")).toString();
        const QString sql = object.value(QStringLiteral("sql")).toString();
        // A virtual table's columns come from code the file names: not Tallimor's.
        if (type != QLatin1String("table") || !sql.startsWith(QLatin1String("CREATE TABLE"))) {
            shape.others.insert(type + u' ' + name, sql);
            continue;
        }
        QStringList columns;
        for (const Row& column : executor.rawQuery(QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"), {name}))
            columns.append(column.value(QStringLiteral("name")).toString() + u' ' + column.value(QStringLiteral("type")).toString()
                           + u' ' + column.value(QStringLiteral("hidden")).toString());
        shape.tables.insert(name, columns);
    }
    return shape;
}

// A new file's schema, made by the program's own open sequence.
const SchemaShape& ownShape()
{
    static const SchemaShape shape = [] {
        auto fresh = AppDatabase::openAt(QStringLiteral(":memory:"), AppDatabase::Mode::Inline);
        return shapeOf(*fresh);
    }();
    return shape;
}

// Whatever indexes the file brought go; the program's own are made again, so none of them
// carries an expression or a condition written elsewhere.
void rebuildIndexes(Executor& executor)
{
    const Rows indexes = executor.rawQuery(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"));
    for (const Row& index : indexes) {
        QString name = index.value(QStringLiteral("name")).toString();
        executor.execute(QStringLiteral("DROP INDEX \"%1\"").arg(name.replace(u'"', QStringLiteral("\"\""))));
    }
    for (const QString& statement : schema::createStatements()) {
        if (statement.startsWith(QLatin1String("CREATE INDEX")))
            executor.execute(statement);
    }
    schema::ensureListingIndexes(executor);
    schema::ensureBookingTables(executor);
    search_index::rebuild(executor);
    // Counts that started in another file say nothing of this one's months.
    revenue_changes::rebuild(executor);
}

// A copy that could not be written or prepared beside the shop: the disk may be full, which
// is said as such; nothing about the backup is wrong.
[[noreturn]] void copyFailed(const DatabaseError& error, const QString& stagedPath, qint64 backupSize)
{
    qWarning().noquote() << QStringLiteral("Restore: SQLite %1: %2").arg(error.code()).arg(error.message());
    const QString folder = QFileInfo(stagedPath).absolutePath();
    if ((error.code() & 0xFF) == SQLITE_FULL || lacksRoomFor(folder, backupSize))
        throw BackupFailed(QStringLiteral("The disk is full, so the backup could not be restored. Nothing was changed. "
                                          "%1, then try again.")
                               .arg(freeSpaceAdvice(folder)));
    throw BackupFailed(QStringLiteral("The backup could not be copied into the shop's folder. Nothing was changed."));
}

// Failures of the disk, not of the file's schema.
bool isDiskFailure(int code)
{
    switch (code & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

void makeOwnShop(const QString& path, qint64 backupSize)
{
    try {
        auto copy = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
        {
            Transaction transaction(*copy);
            rebuildIndexes(transaction);
            transaction.commit();
        }
        if (!(shapeOf(*copy) == ownShape()))
            throw BackupRefused(BackupProblem::NotOwnSchema);
        if (!copy->rawQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty())
            throw BackupRefused(BackupProblem::BrokenLinks);
        copy->rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (const DatabaseError& error) {
        if (isDiskFailure(error.code()))
            copyFailed(error, path, backupSize);
        // The upgrade or an index found tables that are not what their names say.
        qWarning().noquote() << QStringLiteral("Restore: SQLite %1: %2").arg(error.code()).arg(error.message());
        throw BackupRefused(BackupProblem::NotOwnSchema);
    }
}

} // namespace

void removeDatabaseFile(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

void prepareRestoreCopy(const QString& backupPath, const QString& stagedPath, const CopyProgress& progress)
{
    checkBackupFile(backupPath);
    const qint64 backupSize = QFileInfo(backupPath).size();
    try {
        copyBackupFile(backupPath, stagedPath, progress);
    } catch (const DatabaseError& error) {
        copyFailed(error, stagedPath, backupSize);
    }
    try {
        makeOwnShop(stagedPath, backupSize);
    } catch (...) {
        removeDatabaseFile(stagedPath);
        throw;
    }
}

} // namespace tallimor

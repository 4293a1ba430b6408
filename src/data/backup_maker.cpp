/*
 * Makes a backup of the shop as a pair: a copy of the database and a folder with the signature
 * images. Both are first built under ".part" names and renamed only when complete. A failed
 * database copy or rename reaches the caller as BackupFailed with a sentence for the owner, while
 * SQLite's own message goes to the log. Old backups are removed only after the new one is in
 * place.
 */
#include "data/backup_maker.h"

#include "data/backup_failed.h"
#include "data/database_error.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace tallimor {
namespace {

QString unwritableFolder(const QString& folder)
{
    return QStringLiteral("The backups folder %1 cannot be written to, so no backup was made.")
        .arg(QDir::toNativeSeparators(folder));
}

// The owner's sentence for a copy SQLite could not make.
QString copyFailure(const DatabaseError& error, const QString& folder)
{
    qWarning().noquote() << QStringLiteral("Backup: SQLite %1: %2").arg(error.code()).arg(error.message());
    // The low byte of an extended SQLite code is its primary code: 526 (SQLITE_CANTOPEN_ISDIR) &
    // 0xFF gives 14, SQLITE_CANTOPEN.
    switch (error.code() & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("The disk is full, so no backup was made.");
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return unwritableFolder(folder);
    default:
        return QStringLiteral("The shop's file could not be read, so no backup was made.");
    }
}

} // namespace

// Whatever `to` held is deleted first. Only plain files directly in `from` are copied, not
// subfolders; a missing `from` gives an empty folder. A failed copy removes `to` again, so no
// half-filled folder stays.
void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        throw BackupFailed(unwritableFolder(QFileInfo(to).absolutePath()));
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name))) {
            QDir(to).removeRecursively();
            throw BackupFailed(QStringLiteral("The signature image %1 could not be copied.").arg(name));
        }
    }
}

// `progress` and `cancel` reach only the database copy; copying the images neither reports nor
// stops.
BackupEntry writeBackup(const ShopPaths& paths, const QDateTime& at, const CopyProgress& progress,
                        const std::atomic_bool* cancel)
{
    // mkpath also succeeds for a folder that already exists, so whether it can be written to is
    // asked separately.
    if (!QDir().mkpath(paths.backups) || !QFileInfo(paths.backups).isWritable())
        throw BackupFailed(unwritableFolder(paths.backups));
    const QDir folder(paths.backups);
    const QString base = freeBackupBaseName(paths.backups, at);
    BackupEntry entry;
    entry.databasePath = folder.filePath(base + QStringLiteral(".db"));
    entry.filesPath = folder.filePath(base + QStringLiteral(".files"));
    entry.takenAt = at;
    const QString partialDatabase = entry.databasePath + QStringLiteral(".part");
    const QString partialFiles = entry.filesPath + QStringLiteral(".part");

    try {
        copyDatabaseFile(paths.database, partialDatabase, progress, cancel);
    } catch (const DatabaseError& error) {
        throw BackupFailed(copyFailure(error, paths.backups));
    }
    try {
        // Images are written whole and renamed into place, so a plain copy sees each whole.
        copyFolder(paths.files, partialFiles);
        // The database is renamed last, so a ".db" under its final name already has its images
        // folder beside it. If that second rename fails, the handler below also removes the images
        // folder already renamed.
        if (!QDir().rename(partialFiles, entry.filesPath) || !QFile::rename(partialDatabase, entry.databasePath))
            throw BackupFailed(unwritableFolder(paths.backups));
    } catch (...) {
        QFile::remove(partialDatabase);
        QDir(partialFiles).removeRecursively();
        QDir(entry.filesPath).removeRecursively();
        throw;
    }
    return entry;
}

BackupEntry makeBackup(const ShopPaths& paths, const QDateTime& at, const CopyProgress& progress,
                       const std::atomic_bool* cancel)
{
    const BackupEntry entry = writeBackup(paths, at, progress, cancel);
    // Reached only when writeBackup did not throw, so a failed backup never costs an older one.
    removeOldBackups(paths.backups, kBackupsKept);
    return entry;
}

} // namespace tallimor

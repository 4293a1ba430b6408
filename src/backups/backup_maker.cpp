#include "backups/backup_maker.h"

#include "core/disk_space.h"
#include "backups/backup_failed.h"
#include "data/database_error.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <sqlite3.h>

namespace tallimor {
namespace {

QString unwritableFolder(const QString& folder)
{
    return QStringLiteral("The backups folder %1 cannot be written to, so no backup was made.")
        .arg(QDir::toNativeSeparators(folder));
}

// Whether the disk holding `folder` has less room left than the files of `from` take.
bool noRoomFor(const QString& from, const QString& folder)
{
    qint64 needed = 0;
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
        needed += file.size();
    return lacksRoomFor(folder, needed);
}

// Keeps the copy that failed its check in the damaged folder, in place of the one kept there
// before; it may help whoever repairs the shop, and it never takes a good backup's place.
void keepApart(const QString& copy, const QString& baseName, const QString& backups)
{
    const QString folder = damagedBackupsFolder(backups);
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder) || !QFile::rename(copy, QDir(folder).filePath(baseName + QStringLiteral(".db"))))
        QFile::remove(copy);
}

// The owner's sentence for a copy SQLite could not make.
QString copyFailure(const DatabaseError& error, const QString& folder)
{
    qWarning().noquote() << QStringLiteral("Backup: SQLite %1: %2").arg(error.code()).arg(error.message());
    switch (error.code() & 0xFF) {
    case SQLITE_FULL:
        return backupsFolderFullSentence(folder);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return unwritableFolder(folder);
    default:
        return QStringLiteral("The shop's file could not be read, so no backup was made.");
    }
}

} // namespace

QString backupsFolderFullSentence(const QString& folder)
{
    return QStringLiteral("The backups folder is full, so no backup was made. %1; Tallimor tries again the "
                          "next time it starts or you come back to it.")
        .arg(freeSpaceAdvice(folder));
}

QString damagedShopSentence(const QString& folder)
{
    return QStringLiteral("The shop's data is damaged, so today's copy failed its check: it was put aside in %1 and the "
                          "earlier backups were all kept. Restoring the newest backup brings the data back as it was then.")
        .arg(QDir::toNativeSeparators(damagedBackupsFolder(folder)));
}

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        throw BackupFailed(unwritableFolder(QFileInfo(to).absolutePath()));
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name))) {
            QDir(to).removeRecursively();
            const QString folder = QFileInfo(to).absolutePath();
            if (noRoomFor(from, folder))
                throw BackupFailed(QStringLiteral("The disk is full, so the signature images could not be copied. "
                                                  "Nothing was changed. %1, then try again.")
                                       .arg(freeSpaceAdvice(folder)));
            throw BackupFailed(QStringLiteral("The signature image %1 could not be copied.").arg(name));
        }
    }
}

BackupEntry writeBackup(const ShopPaths& paths, const QDateTime& at, const CopyProgress& progress,
                        const std::atomic_bool* cancel)
{
    if (!QDir().mkpath(paths.backups) || !QFileInfo(paths.backups).isWritable())
        throw BackupFailed(unwritableFolder(paths.backups));
    removeBackupLeftovers(paths.backups);
    const QDir folder(paths.backups);
    const QString base = freeBackupBaseName(paths.backups, at);
    BackupEntry entry;
    entry.databasePath = folder.filePath(base + QStringLiteral(".db"));
    entry.filesPath = folder.filePath(base + QStringLiteral(".files"));
    entry.takenAt = at;
    const QString partialDatabase = entry.databasePath + QStringLiteral(".part");
    const QString partialFiles = entry.filesPath + QStringLiteral(".part");

    bool sound = false;
    try {
        copyDatabaseFile(paths.database, partialDatabase, progress, cancel);
        // A shop file that opens may still be damaged, and so is its copy: such a copy would be
        // refused at restore, so it must not count among the backups kept.
        sound = passesQuickCheck(partialDatabase);
    } catch (const DatabaseError& error) {
        QFile::remove(partialDatabase);
        throw BackupFailed(copyFailure(error, paths.backups));
    }
    if (!sound) {
        keepApart(partialDatabase, base, paths.backups);
        throw BackupOfDamagedShop(damagedShopSentence(paths.backups));
    }
    try {
        // Images are written whole and renamed into place, so a plain copy sees each whole.
        try {
            copyFolder(paths.files, partialFiles);
        } catch (const BackupFailed&) {
            if (noRoomFor(paths.files, paths.backups))
                throw BackupFailed(backupsFolderFullSentence(paths.backups));
            throw;
        }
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
    removeOldBackups(paths.backups, kBackupsKept, at);
    return entry;
}

} // namespace tallimor

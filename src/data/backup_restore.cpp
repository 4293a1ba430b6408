/*
 * Puts the newest usable backup in place of the shop's database and signature images. Everything
 * that can be prepared is staged under ".restoring" names first, while the live files stay
 * untouched. Then the present database is set aside under a "tallimor-damaged-" name rather than
 * deleted, the staged copy takes its name, and the images folder is swapped last.
 */
#include "data/backup_restore.h"

#include "data/backup_check.h"
#include "data/backup_failed.h"
#include "data/backup_maker.h"
#include "data/backup_prepare.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace tallimor {
namespace {

// SQLite keeps these files beside a database under its name. They must move with it: the "-wal"
// file can hold commits not yet in the main file, and one left behind would lie beside the
// restored database.
const QStringList kLogSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

QString freeDamagedName(const QString& folder, const QDateTime& now)
{
    const QDir dir(folder);
    const QString stamp = QStringLiteral("tallimor-damaged-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // At 09:30:15 on 2026-12-16 the first name tried is "tallimor-damaged-2026-12-16-093015.db",
    // then the same with "_2" before the extension.
    for (int sequence = 1;; ++sequence) {
        const QString name = (sequence > 1 ? stamp + QStringLiteral("_%1").arg(sequence) : stamp) + QStringLiteral(".db");
        if (!dir.exists(name))
            return dir.filePath(name);
    }
}

} // namespace

// Swaps by two renames, with the present folder kept as ".replaced" until `staged` has its name;
// if the second rename fails, the old folder is renamed back. `staged` is used up by a successful
// call.
void replaceFilesFolder(const QString& staged, const QString& files)
{
    const QString old = files + QStringLiteral(".replaced");
    // A folder left under this name would make the rename below fail.
    QDir(old).removeRecursively();
    const bool hadFiles = QFileInfo::exists(files);
    if (hadFiles && !QDir().rename(files, old))
        throw BackupFailed(QStringLiteral("The signature images folder %1 could not be replaced.").arg(QDir::toNativeSeparators(files)));
    if (!QDir().rename(staged, files)) {
        if (hadFiles)
            QDir().rename(old, files);
        throw BackupFailed(QStringLiteral("The signature images folder %1 could not be replaced.").arg(QDir::toNativeSeparators(files)));
    }
    QDir(old).removeRecursively();
}

StartupRestore restoreNewestGoodBackup(const ShopPaths& paths, const QDateTime& now, const CopyProgress& progress)
{
    const QString restoring = paths.database + QStringLiteral(".restoring");
    const QString stagedFiles = paths.files + QStringLiteral(".restoring");
    std::optional<BackupEntry> chosen;
    // The list is newest first, so the first backup that passes wins. Only BackupRefused moves on
    // to an older one; any other exception ends the restore.
    for (const BackupEntry& entry : listBackups(paths.backups)) {
        try {
            prepareRestoreCopy(entry.databasePath, restoring, progress);
            chosen = entry;
            break;
        } catch (const BackupRefused& refused) {
            qWarning().noquote() << QStringLiteral("Backup %1 skipped: %2").arg(entry.databasePath, QString::fromUtf8(refused.what()));
        }
    }
    if (!chosen)
        throw BackupFailed(QStringLiteral("There is no good backup in %1 to restore. Nothing was changed.")
                               .arg(QDir::toNativeSeparators(paths.backups)));
    // The images are staged before the live database is moved, so a failure here only has the two
    // staged copies to clear away.
    try {
        copyFolder(chosen->filesPath, stagedFiles);
    } catch (...) {
        removeDatabaseFile(restoring);
        QDir(stagedFiles).removeRecursively();
        throw;
    }

    // damagedKeptAs stays empty when there was no database file to set aside.
    StartupRestore done{*chosen, QString()};
    if (QFileInfo::exists(paths.database)) {
        done.damagedKeptAs = freeDamagedName(QFileInfo(paths.database).absolutePath(), now);
        QStringList moved;
        for (const QString& suffix : kLogSuffixes) {
            const QString from = paths.database + suffix;
            if (!QFileInfo::exists(from))
                continue;
            if (!QFile::rename(from, done.damagedKeptAs + suffix)) {
                // Files already moved get their old names back: if "-wal" cannot be moved, the
                // ones renamed before it return.
                for (const QString& back : moved)
                    QFile::rename(done.damagedKeptAs + back, paths.database + back);
                removeDatabaseFile(restoring);
                QDir(stagedFiles).removeRecursively();
                throw BackupFailed(QStringLiteral("The damaged file %1 could not be set aside. Nothing was changed.")
                                       .arg(QDir::toNativeSeparators(from)));
            }
            moved.append(suffix);
        }
    }
    // QFile::rename does not overwrite an existing file, so the name had to be vacated above.
    if (!QFile::rename(restoring, paths.database))
        throw BackupFailed(QStringLiteral("The backup could not be put in place of the shop's file."));
    replaceFilesFolder(stagedFiles, paths.files);
    return done;
}

} // namespace tallimor

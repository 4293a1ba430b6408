/*
 * Puts a backup in the place of a shop file at start-up, in steps that can be undone until the
 * shop's file has moved. Database and images are first staged under temporary names, then a
 * journal is written, and only then is the old file set aside and the staged one renamed in. Once
 * that rename succeeds nothing is rolled back: a failure with the images leaves the journal for
 * the next start.
 */
#include "backups/backup_restore.h"

#include "backups/backup_check.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "backups/restore_journal.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace tallimor {
namespace {

// "tallimor-damaged-2026-12-16-093015", with neither its file nor its images folder taken yet.
QString freeDamagedName(const QString& folder, const QDateTime& now)
{
    const QDir dir(folder);
    const QString stamp = QStringLiteral("tallimor-damaged-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // One name serves both the file and the folder, so both must be free. The first try has no
    // suffix, the next ones end in _2, _3 and so on.
    for (int sequence = 1;; ++sequence) {
        const QString name = sequence > 1 ? stamp + QStringLiteral("_%1").arg(sequence) : stamp;
        if (!dir.exists(name + QStringLiteral(".db")) && !dir.exists(name + QStringLiteral(".files")))
            return name;
    }
}

} // namespace

StartupRestore restoreNewestGoodBackup(const ShopPaths& paths, const QDateTime& now, const CopyProgress& progress)
{
    const QString restoring = stagedDatabasePath(paths);
    const QString stagedFiles = stagedFilesPath(paths);
    std::optional<BackupEntry> chosen;
    // Only a refused backup moves the search on to the next entry. BackupFailed, for example from
    // a full disk, ends it at once, as it says nothing against the backup.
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
    const QDir shopFolder = QFileInfo(paths.database).absoluteDir();
    const QString damaged = freeDamagedName(shopFolder.path(), now);
    bool journaled = false;
    const auto abandon = [&] {
        // Only its own journal: one a start could not finish must stay until this one replaces it.
        if (journaled)
            removeRestoreJournal(paths);
        // The journal goes before the stages: a cut in between leaves stray files, not a journal
        // whose files are gone.
        removeDatabaseFile(restoring);
        QDir(stagedFiles).removeRecursively();
    };
    try {
        copyFolder(chosen->filesPath, stagedFiles);
        // Must come before the shop's file moves, or a cut right after the move would leave no
        // shop file and no record of the restore.
        writeRestoreJournal(paths, {RestoreJournal::Kind::AtStartup, damaged, {}});
        journaled = true;
        setShopFileAside(paths, damaged);
    } catch (...) {
        abandon();
        throw;
    }
    StartupRestore done{*chosen, shopFolder.filePath(damaged + QStringLiteral(".db")), shopFolder.filePath(damaged + QStringLiteral(".files"))};
    // QFile::rename does not overwrite, so this works only once the old file is out of the way.
    if (!QFile::rename(restoring, paths.database)) {
        try {
            // The damaged file back in its place.
            setShopFileAside({done.damagedKeptAs, paths.files, paths.backups}, QFileInfo(paths.database).completeBaseName());
        } catch (const BackupFailed&) {
            // Left to the journal: the next start puts the backup in place.
            throw BackupFailed(QStringLiteral("The backup could not be put in place of the shop's file; Tallimor tries again "
                                              "when it next starts."));
        }
        abandon();
        throw BackupFailed(QStringLiteral("The backup could not be put in place of the shop's file. Nothing was changed."));
    }
    if (!QFileInfo::exists(done.damagedKeptAs))
        done.damagedKeptAs.clear();
    // Read before the restored images arrive, since afterwards the folder would exist either way.
    const bool hadFiles = QFileInfo::exists(paths.files);
    try {
        putStagedImagesInPlace(paths, done.filesKeptAs);
    } catch (const BackupFailed& failed) {
        throw BackupFailed(imagesLeftForNextStart(failed));
    }
    removeRestoreJournal(paths);
    if (!hadFiles)
        done.filesKeptAs.clear();
    return done;
}

} // namespace tallimor

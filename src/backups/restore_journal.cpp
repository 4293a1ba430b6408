/*
 * Lets a restore survive being cut off by pairing a small JSON record beside the database with the
 * staged copies themselves: the record says which kind of restore was under way, and which staged
 * copies still exist says how far it got. finishCutRestore reads the record, repeats the steps
 * whose staged input is still there, then deletes the record and the leftovers. Without a record,
 * staged copies count as unfinished preparation and are thrown away. The record must therefore be
 * written before the shop is touched and removed only after the last step.
 */
#include "backups/restore_journal.h"

#include "core/file_store.h"
#include "data/database_copy.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "data/database_error.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tallimor {
namespace {

// SQLite finds a database's logs by appending these endings to its name, so a file set aside must
// take its logs along under the same endings, or changes held only in a log would be lost to it.
const QStringList kShopFileSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
// These words are stored in the record and compared when it is read back; if one is changed, a
// record already on disk is refused by readJournal.
const QString kIntoOpenShop = QStringLiteral("into-open-shop");
const QString kAtStartup = QStringLiteral("at-startup");

QString journalPath(const ShopPaths& paths)
{
    return paths.database + QStringLiteral(".restore.json");
}

QString shopFolder(const ShopPaths& paths)
{
    return QFileInfo(paths.database).absolutePath();
}

QString replacedFilesPath(const ShopPaths& paths)
{
    return paths.files + QStringLiteral(".replaced");
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

QString unfinished()
{
    return QStringLiteral("A restore was cut short and could not be finished, so the shop was not opened.");
}

// Only a missing file means that no restore was under way. A record that exists but makes no sense
// throws, because the shop may be half replaced and guessing a kind could overwrite the wrong
// file.
std::optional<RestoreJournal> readJournal(const ShopPaths& paths)
{
    QFile file(journalPath(paths));
    if (!file.exists())
        return std::nullopt;
    // The names read here become file names later, so they must have exactly the expected shape:
    // "tallimor-damaged-2026-12-16-093015_2" matches, a name with a folder separator does not.
    static const QRegularExpression damaged(QStringLiteral("^tallimor-damaged-\\d{4}-\\d{2}-\\d{2}-\\d{6}(?:_\\d+)?$"));
    static const QRegularExpression backup(QStringLiteral("^tallimor-\\d{4}-\\d{2}-\\d{2}-\\d{6}(?:_\\d+)?$"));
    // A file that cannot be opened or parsed becomes an empty object, whose missing fields read as
    // empty text. No kind matches that, so it ends in the throw below.
    const QJsonObject object = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    RestoreJournal journal;
    const QString kind = object.value(QStringLiteral("kind")).toString();
    journal.damagedBaseName = object.value(QStringLiteral("damaged")).toString();
    journal.restoredBackupBaseName = object.value(QStringLiteral("backup")).toString();
    // Just the name that belongs to the kind is checked; the other one may be empty.
    if (kind == kAtStartup && damaged.match(journal.damagedBaseName).hasMatch())
        journal.kind = RestoreJournal::Kind::AtStartup;
    else if (kind == kIntoOpenShop && backup.match(journal.restoredBackupBaseName).hasMatch())
        journal.kind = RestoreJournal::Kind::IntoOpenShop;
    else
        throw BackupFailed(unfinished() + QStringLiteral(" Its record %1 cannot be read.").arg(QDir::toNativeSeparators(file.fileName())));
    return journal;
}

// What a restore cut before its journal left: it never touched the shop.
void removeStaged(const ShopPaths& paths)
{
    removeDatabaseFile(stagedDatabasePath(paths));
    QDir(stagedFilesPath(paths)).removeRecursively();
    // Left by a restore cut between the images folder's two renames: the old folder is the shop's.
    if (exists(replacedFilesPath(paths)) && !exists(paths.files))
        QDir().rename(replacedFilesPath(paths), paths.files);
    QDir(replacedFilesPath(paths)).removeRecursively();
}

} // namespace

QString stagedDatabasePath(const ShopPaths& paths)
{
    return paths.database + QStringLiteral(".restoring");
}

QString stagedFilesPath(const ShopPaths& paths)
{
    return paths.files + QStringLiteral(".restoring");
}

// Goes through writeWholeFile, which replaces the file in one step, so a cut during the write does
// not leave half a record for readJournal to refuse.
void writeRestoreJournal(const ShopPaths& paths, const RestoreJournal& journal)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), journal.kind == RestoreJournal::Kind::AtStartup ? kAtStartup : kIntoOpenShop);
    object.insert(QStringLiteral("damaged"), journal.damagedBaseName);
    object.insert(QStringLiteral("backup"), journal.restoredBackupBaseName);
    if (!writeWholeFile(journalPath(paths), QJsonDocument(object).toJson()))
        throw BackupFailed(QStringLiteral("The shop's folder %1 cannot be written to, so nothing was restored.")
                               .arg(QDir::toNativeSeparators(shopFolder(paths))));
}

// From here on the next start treats staged copies as leftovers and deletes them, so call this
// only when they are no longer needed.
void removeRestoreJournal(const ShopPaths& paths)
{
    QFile::remove(journalPath(paths));
}

void setShopFileAside(const ShopPaths& paths, const QString& damagedBaseName)
{
    const QString aside = QDir(shopFolder(paths)).filePath(damagedBaseName + QStringLiteral(".db"));
    QStringList moved;
    // With the base name "tallimor-damaged-2026-12-16-093015", the "-wal" log ends up as
    // "tallimor-damaged-2026-12-16-093015.db-wal".
    for (const QString& suffix : kShopFileSuffixes) {
        const QString from = paths.database + suffix;
        // A log may never have existed, and in a run after a cut some files have already been
        // moved; neither is a failure.
        if (!exists(from))
            continue;
        // QFile::rename does not overwrite, so a file already set aside under this name is kept
        // and the step fails instead.
        if (!QFile::rename(from, aside + suffix)) {
            for (const QString& back : std::as_const(moved))
                QFile::rename(aside + back, paths.database + back);
            throw BackupFailed(QStringLiteral("The damaged file %1 could not be set aside. Nothing was changed.")
                                   .arg(QDir::toNativeSeparators(from)));
        }
        moved.append(suffix);
    }
}

// Works by two renames, with no files folder between them. A run after a cut at that point finds
// just the staged folder and does the second rename alone.
void putStagedImagesInPlace(const ShopPaths& paths, const QString& keptAs)
{
    const QString staged = stagedFilesPath(paths);
    const QString old = keptAs.isEmpty() ? replacedFilesPath(paths) : keptAs;
    const auto fail = [&] {
        return BackupFailed(QStringLiteral("The signature images folder %1 could not be replaced.").arg(QDir::toNativeSeparators(paths.files)));
    };
    if (exists(staged)) {
        if (exists(paths.files)) {
            // A folder left under this name by an earlier run would block the rename that follows.
            if (keptAs.isEmpty())
                QDir(old).removeRecursively();
            if (!QDir().rename(paths.files, old))
                throw fail();
        }
        if (!QDir().rename(staged, paths.files))
            throw fail();
    }
    // Outside the check for a staged folder, so a run after a cut between the second rename and
    // this removal still clears the old images.
    if (keptAs.isEmpty())
        QDir(old).removeRecursively();
}

bool keepStagedCopyAsBackup(const ShopPaths& paths, const QString& baseName)
{
    const QString staged = stagedDatabasePath(paths);
    const QDir folder(paths.backups);
    const QString database = folder.filePath(baseName + QStringLiteral(".db"));
    const QString images = folder.filePath(baseName + QStringLiteral(".files"));
    const QString partialImages = images + QStringLiteral(".part");
    // The database file is moved in last, so its presence marks a finished backup; a repeated run
    // then only has the staged copy left to remove.
    bool kept = exists(database);
    try {
        if (!kept) {
            // The images go into place first, as for any backup.
            if (!exists(images)) {
                // Once the staged images have been put in place, the shop's own folder holds them.
                // Copying to a ".part" name first means that the final name appears only after the
                // copy is whole, which the check above relies on.
                copyFolder(exists(stagedFilesPath(paths)) ? stagedFilesPath(paths) : paths.files, partialImages);
                if (!QDir().rename(partialImages, images))
                    throw BackupFailed(QStringLiteral("The restored images could not be kept as a backup."));
            }
            kept = QFile::rename(staged, database);
            if (!kept) {
                // The backups folder on another disk than the shop: a copy instead.
                copyDatabaseFile(staged, database + QStringLiteral(".part"));
                kept = QFile::rename(database + QStringLiteral(".part"), database);
            }
        }
    } catch (const std::exception& error) {
        // Logged and not passed on: the shop already has the data, so the restore itself can go on
        // without this backup.
        qWarning().noquote() << QStringLiteral("Restore: the restored data was not kept as a backup: %1").arg(QString::fromUtf8(error.what()));
    }
    if (!kept) {
        QFile::remove(database + QStringLiteral(".part"));
        QDir(partialImages).removeRecursively();
        QDir(images).removeRecursively();
    }
    // Whatever happened, the staged copy is spent: were it left, the next start would copy
    // it into the shop again over what the owner did since.
    removeDatabaseFile(staged);
    return kept;
}

QString imagesLeftForNextStart(const std::exception& failed)
{
    QString why = QString::fromUtf8(failed.what());
    // The reason continues a sentence, so "The signature images folder…" becomes "…was restored,
    // but the signature images folder…". It has to bring its own full stop, as another sentence
    // follows.
    if (!why.isEmpty())
        why[0] = why[0].toLower();
    return QStringLiteral("The backup's data was restored, but %1 Tallimor finishes this when it next starts.").arg(why);
}

void finishCutRestore(const ShopPaths& paths)
{
    const std::optional<RestoreJournal> journal = readJournal(paths);
    if (!journal) {
        removeStaged(paths);
        return;
    }
    const QString staged = stagedDatabasePath(paths);
    try {
        if (journal->kind == RestoreJournal::Kind::AtStartup) {
            // The last step for the data renames the staged copy away, so if it is gone the data
            // is already in place and only the images may remain.
            if (exists(staged)) {
                // Has to come before the rename, which fails while a file still stands at the
                // shop's path.
                setShopFileAside(paths, journal->damagedBaseName);
                if (!QFile::rename(staged, paths.database))
                    throw BackupFailed(unfinished());
            }
            putStagedImagesInPlace(paths, QDir(shopFolder(paths)).filePath(journal->damagedBaseName + QStringLiteral(".files")));
        } else {
            // The data is copied, not moved, so a cut during the copy leaves the staged file whole
            // and the next start copies it again. keepStagedCopyAsBackup then uses it up.
            if (exists(staged)) {
                if (exists(paths.database))
                    copyFileOver(paths.database, staged);
                else
                    copyDatabaseFile(staged, paths.database);
                keepStagedCopyAsBackup(paths, journal->restoredBackupBaseName);
            }
            putStagedImagesInPlace(paths);
        }
    } catch (const DatabaseError& error) {
        // The SQLite details go to the log, while the caller gets the same BackupFailed as for
        // other failures. The record stays, so the next start tries again.
        qWarning().noquote() << QStringLiteral("Finishing a restore: SQLite %1: %2").arg(error.code()).arg(error.message());
        throw BackupFailed(unfinished());
    }
    // Checked while the record still exists: as long as the file is missing, later starts stop
    // here too.
    if (!exists(paths.database))
        throw BackupFailed(QStringLiteral("A restore was under way and the shop's file %1 is missing, so no empty shop was "
                                          "opened in its place. Restore the newest backup.")
                               .arg(QDir::toNativeSeparators(paths.database)));
    // The record goes before the leftovers: if the clean-up is cut, the next start finds no record
    // and simply sweeps again.
    removeRestoreJournal(paths);
    removeStaged(paths);
}

} // namespace tallimor

#pragma once
#include "backups/backup_folder.h"

#include <exception>


namespace tallimor {

// A restore is prepared under temporary names beside the shop (staged*Path), where a cut
// leaves nothing that counts. Before its first step that changes the shop, it writes a
// journal beside the shop file saying what it does; each later step can be done again, and
// the journal goes once the last is done. The next start (finishCutRestore), before
// anything opens the shop, finishes a restore its journal names, so a kill or a power cut
// at any moment leaves the shop, its images and the backups as before the restore or as
// after it, never between. Names only, no paths: the journal is read back, and what it
// names lies in the shop's own folders.
struct RestoreJournal {
    enum class Kind {
        IntoOpenShop, // the account screen's: the data copied into the shop's file
        AtStartup,    // the start-up error screen's: the damaged file set aside, the copy put in its place
    };
    Kind kind = Kind::IntoOpenShop;
    // AtStartup: the name the damaged file and the images it had get beside the shop file
    // ("tallimor-damaged-2026-12-16-093015": .db, -wal, -shm, .files).
    QString damagedBaseName;
    // IntoOpenShop: the backup the restored copy becomes once it is in the shop, so the next
    // recovery returns the restored data, not the safety copy of what the owner left.
    QString restoredBackupBaseName;
};

QString stagedDatabasePath(const ShopPaths& paths);
QString stagedFilesPath(const ShopPaths& paths);

// Throws BackupFailed when it cannot be written (nothing of the shop changed yet).
void writeRestoreJournal(const ShopPaths& paths, const RestoreJournal& journal);
void removeRestoreJournal(const ShopPaths& paths);

// The steps, each safe to run again after a cut.
// Moves the shop file and its logs to `damagedBaseName` beside it; on a failure puts back
// what it moved and throws BackupFailed.
void setShopFileAside(const ShopPaths& paths, const QString& damagedBaseName);
// Puts the staged images folder in the place of the files folder, when there is one staged.
// The folder replaced goes to `keptAs`, or is removed when `keptAs` is empty. Throws BackupFailed.
void putStagedImagesInPlace(const ShopPaths& paths, const QString& keptAs = {});
// Makes the staged copy, which the shop now holds, the backup `baseName` with the images it
// goes with, and removes it whether that succeeds or not. False when no backup was made.
bool keepStagedCopyAsBackup(const ShopPaths& paths, const QString& baseName);

// What the owner reads when the data is in but the images step failed: the journal stays.
QString imagesLeftForNextStart(const std::exception& failed);

// Run at start before the shop is opened: finishes a restore that was cut short, or removes
// what one cut before its journal left. Throws BackupFailed when a restore under way cannot
// be finished, or left no shop file: the shop must not be opened then, or an empty one would
// be made in its place.
void finishCutRestore(const ShopPaths& paths);

} // namespace tallimor

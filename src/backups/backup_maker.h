#pragma once
#include "data/database_copy.h"
#include "backups/backup_folder.h"

namespace tallimor {

// How many backups the folder keeps.
inline constexpr int kBackupsKept = 14;

// Makes a backup of the shop at `paths` into its backups folder, named by `at`: the
// database through SQLite's online backup API (a consistent snapshot, the live file never
// copied as a file) and the signature images into a folder beside it. Both are written
// under temporary names and renamed into place, the database last, so a backup that is
// listed is whole. Leftovers of a backup cut short go first. The copy must pass SQLite's quick
// check before it counts: one that fails is kept apart in damagedBackupsFolder() (the one
// kept there before goes) and BackupOfDamagedShop says damagedShopSentence(). Then only the newest
// kBackupsKept up to `at` remain. Throws BackupFailed in the owner's words (nothing
// half-written is left), or CopyCancelled.
BackupEntry makeBackup(const ShopPaths& paths, const QDateTime& at, const CopyProgress& progress = {},
                       const std::atomic_bool* cancel = nullptr);

// What the owner is told when the disk holding the backups folder has no room for a backup.
QString backupsFolderFullSentence(const QString& folder);
// What the owner is told when the shop's copy failed its check.
QString damagedShopSentence(const QString& folder);
// makeBackup without the removal of old backups: a restore removes them only once it has
// succeeded, and never the backup it restored.
BackupEntry writeBackup(const ShopPaths& paths, const QDateTime& at, const CopyProgress& progress = {},
                        const std::atomic_bool* cancel = nullptr);

// Copies every file of `from` into a new folder `to` (replacing one there); a missing
// `from` gives an empty folder. Throws BackupFailed.
void copyFolder(const QString& from, const QString& to);

} // namespace tallimor

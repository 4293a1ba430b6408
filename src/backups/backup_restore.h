#pragma once
#include "data/database_copy.h"
#include "backups/backup_folder.h"

namespace tallimor {

// What a restore at start-up did.
struct StartupRestore {
    BackupEntry backup;    // the backup restored
    QString damagedKeptAs; // where the file that could not be opened now is (empty: there was none)
    QString filesKeptAs;   // where the images folder it had now is (empty: there was none)
};

// For a shop file that cannot be opened, with no connection open on it: restores the
// newest backup in the backups folder that prepareRestoreCopy takes, with its images. The
// damaged file is never deleted: it is renamed beside the shop file
// ("tallimor-damaged-2026-12-16-093015.db", named by `now`), and its -wal and -shm go with
// it, since SQLite would replay an old log into the restored file; the images folder it had
// goes beside it too ("tallimor-damaged-2026-12-16-093015.files"), so nothing the owner made
// since the backup is lost. The restored copy is written under a temporary name first and
// renamed into place, under a RestoreJournal, so a cut restore is finished at the next
// start. Throws BackupFailed when no backup passes or a step fails; before the damaged file
// is moved, nothing is changed.
StartupRestore restoreNewestGoodBackup(const ShopPaths& paths, const QDateTime& now, const CopyProgress& progress = {});

} // namespace tallimor

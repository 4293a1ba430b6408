#pragma once
#include "data/database_copy.h"

namespace tallimor {

// Copies the backup at `backupPath` to `stagedPath` (beside the shop file) and makes that
// copy a shop this program can open as it is, before it replaces anything: it must pass
// checkBackupFile, it is upgraded as at open, every index is dropped and made again from
// the program's own statements, and its schema must then be exactly a new file's (the same
// tables and columns, no triggers, views or other objects), with no record pointing to one
// it does not have. The copy is left as one file with no log beside it. Throws
// BackupRefused, or BackupFailed when the copy cannot be written; either way nothing is
// left at `stagedPath` and nothing else was touched.
void prepareRestoreCopy(const QString& backupPath, const QString& stagedPath, const CopyProgress& progress = {});

// Removes the file at `path` with the logs SQLite may have left beside it.
void removeDatabaseFile(const QString& path);

} // namespace tallimor

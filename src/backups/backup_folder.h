#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tallimor {

// Where the shop lives and where its backups go.
struct ShopPaths {
    QString database; // the live database file
    QString files;    // the signature images
    QString backups;  // the backups folder
};

// One backup in the backups folder: the database copy and, beside it, the folder holding
// the signature images of that moment. Named "tallimor-2026-12-16-093015.db" and
// "tallimor-2026-12-16-093015.files" (a second one within the same second gets "_2"),
// so names sort by time.
struct BackupEntry {
    QString databasePath;
    QString filesPath;
    QDateTime takenAt;
    int sequence = 1;
};

// The backups in `folder`, newest first by the time in their names (one named after now, from
// a clock once set wrong, comes first); other files are ignored.
QList<BackupEntry> listBackups(const QString& folder);
// The name a backup taken at `at` gets in `folder` (without extension), one not yet used.
QString freeBackupBaseName(const QString& folder, const QDateTime& at);
// Whether a backup in `folder` was taken on `day`: the automatic backup is made at most once
// a day, and the files' names carry the time across restarts. Only that day's date counts,
// so a backup named after a later day does not stand in for today's.
bool backupTakenOn(const QString& folder, const QDate& day);
// Removes all but the newest `keep` backups taken up to `now`, each with its images folder.
// Backups named after `now` neither take a place nor go: they are kept until the clock has
// passed them, so a wrong clock never pushes a good backup out. The backups whose database
// files are `spared` are neither counted nor removed.
void removeOldBackups(const QString& folder, int keep, const QDateTime& now, const QStringList& spared = {});
// Removes what backups cut short by a crash or a power cut left in `folder`: the temporary
// database files with their journals, and images folders left without their database.
// A whole backup is never touched. Backups are made one at a time, so none of these is
// being written now.
void removeBackupLeftovers(const QString& folder);

// The subfolder of the backups folder where the newest copy that failed its check is kept
// apart from the good ones.
QString damagedBackupsFolder(const QString& folder);
// The copy kept in damagedBackupsFolder(folder), if there is one.
std::optional<BackupEntry> damagedBackup(const QString& folder);

} // namespace tallimor

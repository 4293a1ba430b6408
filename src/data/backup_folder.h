#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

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

// The backups in `folder`, newest first; other files are ignored.
QList<BackupEntry> listBackups(const QString& folder);
// The name a backup taken at `at` gets in `folder` (without extension), one not yet used.
QString freeBackupBaseName(const QString& folder, const QDateTime& at);
// Whether the newest backup in `folder` was taken on `day`: the automatic backup is made at
// most once a day, and the files' names carry the time across restarts.
bool backupTakenOn(const QString& folder, const QDate& day);
// Removes all but the newest `keep` backups, each with its images folder; the backup whose
// database file is `spared` is neither counted nor removed.
void removeOldBackups(const QString& folder, int keep, const QString& spared = {});

} // namespace tallimor

/*
 * Names, finds and clears away the backups in a folder, with the file names as the only record of
 * when each was taken. baseName and listBackups are the two halves of that scheme, one writing the
 * time into a name and the other reading it back. The daily check, the removal of old backups and
 * the lookup of a damaged copy all work from the newest-first list that listBackups returns.
 */
#include "backups/backup_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tallimor {
namespace {

// Shared by writing and parsing; with another format, listBackups would no longer recognise the
// backups already on disk.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

// For 09:30:15 on 2026-12-16, sequence 1 gives "tallimor-2026-12-16-093015" and sequence 2 the
// same with "_2" added.
QString baseName(const QDateTime& at, int sequence)
{
    const QString stamp = QStringLiteral("tallimor-") + at.toString(kTimeFormat);
    return sequence > 1 ? stamp + QStringLiteral("_%1").arg(sequence) : stamp;
}

} // namespace

QList<BackupEntry> listBackups(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^tallimor-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:_(\\d+))?\\.db$"));
    QList<BackupEntry> entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("tallimor-*.db")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const QDateTime takenAt = QDateTime::fromString(match.captured(1), kTimeFormat);
        // The pattern checks digits only, so a name with month 13 gets this far and is dropped
        // here.
        if (!takenAt.isValid())
            continue;
        BackupEntry entry;
        entry.databasePath = dir.filePath(name);
        // The path is derived by swapping ".db" for ".files"; whether that folder exists is not
        // looked at.
        entry.filesPath = dir.filePath(name.chopped(3) + QStringLiteral(".files"));
        entry.takenAt = takenAt;
        entry.sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        entries.append(entry);
    }
    // Sequences compare as numbers, so within one second "_10" comes before "_9", which sorting by
    // name would reverse.
    std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return a.takenAt != b.takenAt ? a.takenAt > b.takenAt : a.sequence > b.sequence;
    });
    return entries;
}

QString freeBackupBaseName(const QString& folder, const QDateTime& at)
{
    const QDir dir(folder);
    for (int sequence = 1;; ++sequence) {
        const QString name = baseName(at, sequence);
        // Both names must be free, or a new backup could land on an images folder left by another.
        // Nothing is reserved: the name is free only until something is created under it.
        if (!dir.exists(name + QStringLiteral(".db")) && !dir.exists(name + QStringLiteral(".files")))
            return name;
    }
}

bool backupTakenOn(const QString& folder, const QDate& day)
{
    const QList<BackupEntry> entries = listBackups(folder);
    // Looks at the whole list because a backup named after a later day may stand first.
    return std::any_of(entries.begin(), entries.end(), [&](const BackupEntry& entry) { return entry.takenAt.date() == day; });
}

void removeOldBackups(const QString& folder, int keep, const QDateTime& now, const QStringList& spared)
{
    QList<QFileInfo> sparedFiles;
    for (const QString& path : spared)
        sparedFiles.append(QFileInfo(path));
    int kept = 0;
    for (const BackupEntry& entry : listBackups(folder)) {
        if (sparedFiles.contains(QFileInfo(entry.databasePath)))
            continue;
        // The count rises only for backups up to `now`, as || stops at the first true test. With
        // keep 2, one future backup and three past ones, the future one and the two newest past
        // ones stay and the third goes.
        if (entry.takenAt > now || kept++ < keep)
            continue;
        // The database goes first: if the run stops in between, what remains is an images folder
        // without its database, which removeBackupLeftovers clears.
        QFile::remove(entry.databasePath);
        QDir(entry.filesPath).removeRecursively();
    }
}

void removeBackupLeftovers(const QString& folder)
{
    const QDir dir(folder);
    // The pattern ending in "-*" catches the journals SQLite names after the temporary database,
    // such as ".db.part-journal".
    const QStringList leftovers = dir.entryList({QStringLiteral("tallimor-*.db.part"), QStringLiteral("tallimor-*.db.part-*"),
                                                 QStringLiteral("tallimor-*.files.part")},
                                                QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : leftovers) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    // The images go into place before the database: a crash between the two leaves them alone.
    static const QRegularExpression images(QStringLiteral("^tallimor-\\d{4}-\\d{2}-\\d{2}-\\d{6}(?:_\\d+)?\\.files$"));
    for (const QString& name : dir.entryList({QStringLiteral("tallimor-*.files")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // The full name pattern keeps a folder like "tallimor-notes.files" out of the removal.
        if (images.match(name).hasMatch() && !QFileInfo::exists(dir.filePath(name.chopped(6) + QStringLiteral(".db"))))
            QDir(dir.filePath(name)).removeRecursively();
    }
}

QString damagedBackupsFolder(const QString& folder)
{
    // listBackups does not descend into subfolders, so copies kept here are neither counted nor
    // removed along with the good backups.
    return QDir(folder).filePath(QStringLiteral("damaged"));
}

std::optional<BackupEntry> damagedBackup(const QString& folder)
{
    const QList<BackupEntry> entries = listBackups(damagedBackupsFolder(folder));
    if (entries.isEmpty())
        return std::nullopt;
    // The list is newest first, so this is the latest copy if several are there.
    return entries.first();
}

} // namespace tallimor

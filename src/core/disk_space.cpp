/*
 * Words the messages for a failed save, judging afterwards from the free space whether a full disk
 * was the cause.
 */
#include "core/disk_space.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace tallimor {

QString freeSpaceAdvice(const QString& folder)
{
    return QStringLiteral("Free some space on the disk that holds %1 (empty the trash, or move files you no longer need "
                          "elsewhere)")
        .arg(QDir::toNativeSeparators(folder));
}

bool lacksRoomFor(const QString& folder, qint64 bytes)
{
    QStorageInfo disk(folder);
    disk.refresh();
    // A disk that cannot be queried counts as having room, so unsavedFileSentence then blames the
    // folder, not a full disk. Exactly `bytes` free is also enough.
    return disk.isValid() && disk.bytesAvailable() < bytes;
}

QString unsavedFileSentence(const QString& path, qint64 bytes, const QString& what)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (lacksRoomFor(folder, bytes))
        return QStringLiteral("The disk is full, so the %1 was not saved. %2, then save it again.").arg(what, freeSpaceAdvice(folder));
    return QStringLiteral("The %1 could not be saved to %2. Choose another folder.").arg(what, QDir::toNativeSeparators(folder));
}

} // namespace tallimor

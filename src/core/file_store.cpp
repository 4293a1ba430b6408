/*
 * Finds the application's folders and writes files into place whole. The database, files and
 * backups paths all build on appFolderPath(), so asking for one creates the application folder and
 * can throw FileStoreError. Failed writes are reported in two ways: writeWholeFile() returns
 * false, saveFileBytes() throws.
 */
#include "core/file_store.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace tallimor {
namespace {

QString ensureFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw FileStoreError(QStringLiteral("Could not create the folder %1.").arg(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace

QString appFolderPath()
{
    const QString documents = documentsFolderPath();
    // An empty path would make QDir mean the current directory, and the folder would be created
    // there.
    if (documents.isEmpty())
        throw FileStoreError(QStringLiteral("The documents folder could not be found."));
    return ensureFolder(QDir(documents).filePath(QStringLiteral("Tallimor")));
}

QString databaseFilePath()
{
    return QDir(appFolderPath()).filePath(QStringLiteral("tallimor.db"));
}

QString filesDirPath()
{
    return ensureFolder(QDir(appFolderPath()).filePath(QStringLiteral("files")));
}

QString backupsDirPath()
{
    return QDir(appFolderPath()).filePath(QStringLiteral("backups"));
}

QString documentsFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The order matters: after a short write commit() is not reached, and QSaveFile discards its
    // temporary file when destroyed.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString saveFileBytes(const QString& name, const QByteArray& bytes)
{
    // Checked before filesDirPath() is called, so a refused name creates no folder. Both
    // separators are refused on every platform.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        throw FileStoreError(QStringLiteral("\"%1\" is not a valid file name.").arg(name));

    const QString path = QDir(filesDirPath()).filePath(name);
    // Written beside and renamed over the old file, so a failed write never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileStoreError(QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileStoreError(QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return path;
}

} // namespace tallimor

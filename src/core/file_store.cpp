/*
 * Locates the program's folders below the user's documents folder and reads and writes files
 * there. The paths build on appFolderPath, which creates its folder when asked, so merely
 * requesting a path can touch the disk or throw FileStoreError. Writes go through QSaveFile, which
 * replaces the target only on commit. Lookups in the files folder compare resolved paths, so a
 * link or ".." cannot lead out of it.
 */
#include "core/file_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tallimor {
namespace {

// mkpath also succeeds when the folder already exists, so this can run on every call.
QString ensureFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw FileStoreError(QStringLiteral("Could not create the folder %1.").arg(QDir::toNativeSeparators(path)));
    return path;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// `path` with its links and ".." resolved, when that is a file directly in `folder`
// (itself canonical); else empty.
QString fileDirectlyIn(const QString& folder, const QString& path)
{
    // Empty when the file does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    const QFileInfo file(canonical);
    // The exact comparison also refuses files in subfolders, and it works only if `folder` has its
    // links resolved as well.
    return file.isFile() && file.absolutePath() == folder ? canonical : QString();
}

} // namespace

QString appFolderPath()
{
    const QString documents = documentsFolderPath();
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

// Unlike filesDirPath, names the folder without creating it, so it may not exist yet.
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
    // Commit is reached only after a complete write; otherwise the destructor discards the
    // temporary file and the old one stays.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString saveFileBytes(const QString& name, const QByteArray& bytes)
{
    if (!isPlainFileName(name))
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

// The stored path is tried first, then the bare name. If the folder has moved since
// "/old/files/a.png" was stored, "a.png" is still found in the present one. An empty result means
// that neither led to a file there.
QString filesFolderFile(const QString& storedPath, const QString& name)
{
    QString folder;
    try {
        folder = QFileInfo(filesDirPath()).canonicalFilePath();
    } catch (const FileStoreError&) {
        return {};
    }
    if (folder.isEmpty())
        return {};
    if (QDir::isAbsolutePath(storedPath)) {
        if (QString found = fileDirectlyIn(folder, storedPath); !found.isEmpty())
            return found;
    }
    return isPlainFileName(name) ? fileDirectlyIn(folder, QDir(folder).filePath(name)) : QString();
}

} // namespace tallimor

/*
 * Redirects the process to a temporary home through environment variables, then hands out
 * documents folders inside it by rewriting the user-dirs.dirs file there. installProcessHome() has
 * to run first, because it sets the path and creates the config folder that freshDocumentsFolder()
 * relies on. TempDatabase is independent of that home and keeps its file in a folder of its own.
 */
#include "support/temp_home.h"

#include "data/app_database.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>
#include <cstdlib>

namespace tallimor::test {
namespace {
QString& processHome()
{
    static QString home;
    return home;
}
} // namespace

void TempHome::installProcessHome()
{
    static QTemporaryDir dir; // removed when the process ends
    dir.setAutoRemove(true);
    processHome() = dir.path();
    const QByteArray home = dir.path().toUtf8();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    qputenv("XDG_DOCUMENTS_DIR", home + "/Documents");
    QDir().mkpath(dir.path() + QStringLiteral("/runtime"));
    // Qt expects the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(dir.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // user-dirs.dirs is what QStandardPaths reads for the documents folder.
    QDir().mkpath(dir.path() + QStringLiteral("/config"));
}

QString TempHome::freshDocumentsFolder()
{
    const QString folder = processHome() + QStringLiteral("/docs-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(folder);
    QFile dirs(processHome() + QStringLiteral("/config/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.toUtf8() + "\"\n");
    // Closing flushes the new line to disk before QStandardPaths reads the file below.
    dirs.close();
    Q_ASSERT(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) == folder);
    return folder;
}

TempDatabase::TempDatabase()
{
    db = AppDatabase::openAt(dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Inline);
}

// Members go in reverse order, so the database closes before its folder is removed.
TempDatabase::~TempDatabase() = default;

QString TempDatabase::path() const
{
    return dir.filePath(QStringLiteral("tallimor.db"));
}

} // namespace tallimor::test

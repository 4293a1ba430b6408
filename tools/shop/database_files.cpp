#include "shop/database_files.h"

#include "data/app_database.h"

#include <QFile>
#include <QFileInfo>

namespace tallimor::shop {

void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

void settleLog(const QString& path)
{
    // The last connection to close checkpoints the log into the file and deletes it.
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        AppDatabase::openAt(path, AppDatabase::Mode::Inline).reset();
}

} // namespace tallimor::shop

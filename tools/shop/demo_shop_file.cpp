#include "shop/demo_shop_file.h"

#include "data/app_database.h"
#include "shop/database_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tallimor::shop {
namespace {

const QString kMarkerName = QStringLiteral("demo-shop.txt");

QString appFolder(const QString& documentsFolder)
{
    return QDir(documentsFolder).filePath(QStringLiteral("Tallimor"));
}

} // namespace

QString demoDatabasePath(const QString& documentsFolder)
{
    return QDir(appFolder(documentsFolder)).filePath(QStringLiteral("tallimor.db"));
}

std::optional<DemoShowcase> writeDemoShop(const QString& documentsFolder, bool rebuild)
{
    const QString folder = appFolder(documentsFolder);
    const QString path = demoDatabasePath(documentsFolder);
    const QString marker = QDir(folder).filePath(kMarkerName);
    const QString files = QDir(folder).filePath(QStringLiteral("files"));
    if (QFileInfo::exists(path)) {
        if (!rebuild)
            return std::nullopt;
        if (!QFileInfo::exists(marker))
            throw DemoShopError(QStringLiteral("%1 was not made by the demo shop builder; it is left as it is.")
                                    .arg(QDir::toNativeSeparators(path)));
    }
    if (!QDir().mkpath(folder))
        throw DemoShopError(QStringLiteral("Could not create %1.").arg(QDir::toNativeSeparators(folder)));

    // Built beside the final name and moved over it once complete, so a build cut short
    // never leaves half a shop where the program would open it.
    const QString building = path + QStringLiteral(".building");
    removeDatabaseFiles(building);
    // The replaced demo shop's signatures go once the new shop is in place.
    const QStringList oldSignatures = QFileInfo::exists(marker)
        ? QDir(files).entryList({QStringLiteral("sig-*.png")}, QDir::Files)
        : QStringList();
    DemoShowcase showcase;
    try {
        auto db = AppDatabase::openAt(building, AppDatabase::Mode::Inline);
        // This connection only fills a file nobody else has open yet.
        db->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        showcase = buildDemoShop(*db, files);
    } catch (const std::exception& error) {
        removeDatabaseFiles(building);
        throw DemoShopError(QStringLiteral("Could not build the demo shop: %1").arg(QString::fromUtf8(error.what())));
    }
    removeDatabaseFiles(path);
    if (!QFile::rename(building, path)) {
        removeDatabaseFiles(building);
        throw DemoShopError(QStringLiteral("Could not move the demo shop to %1.").arg(QDir::toNativeSeparators(path)));
    }
    for (const QString& name : oldSignatures)
        QFile::remove(QDir(files).filePath(name));
    QFile note(marker);
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || note.write("This folder holds the Tallimor demo shop; tallimor_demo_shop --rebuild may replace it.\n") < 0)
        throw DemoShopError(QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(marker)));
    return showcase;
}

} // namespace tallimor::shop

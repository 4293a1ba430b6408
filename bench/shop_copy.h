#pragma once
// Benchmarks that write measure a copy of a shop, never the file other runs share.
#include "shop/database_files.h"
#include "shop/generated_shop.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace tallimor::bench {

// A copy of the shop at `path` in a folder of its own beside it, removed with this object.
class ShopCopy {
public:
    explicit ShopCopy(const QString& path)
        : m_folder(std::make_unique<QTemporaryDir>(QFileInfo(path).absolutePath() + QStringLiteral("/copy-XXXXXX")))
    {
        if (!m_folder->isValid())
            return;
        const QString copy = m_folder->filePath(QFileInfo(path).fileName());
        if (!QFile::copy(path, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(path));
            return;
        }
        m_path = copy;
        // A log an earlier run left beside it goes along: the copy replays it when opened,
        // and the shared file is never opened here.
        const QString log = path + QStringLiteral("-wal");
        if (QFile::exists(log))
            QFile::copy(log, copy + QStringLiteral("-wal"));
    }
    ~ShopCopy()
    {
        if (m_path)
            shop::removeDatabaseFiles(*m_path);
    }
    ShopCopy(const ShopCopy&) = delete;
    ShopCopy& operator=(const ShopCopy&) = delete;

    // None when the copy could not be made (said on stderr).
    std::optional<QString> path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::optional<QString> m_path;
};

// The options of every benchmark on the large shop: --folder DIR and --runs N.
inline void addShopOptions(QCommandLineParser& parser, int defaultRuns)
{
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Where the shops are kept."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per figure."), QStringLiteral("n"), QString::number(defaultRuns)});
}

inline int runsOption(const QCommandLineParser& parser)
{
    return std::max(1, parser.value(QStringLiteral("runs")).toInt());
}

// --folder, or `scratch` without it.
inline QString folderOption(const QCommandLineParser& parser, const QTemporaryDir& scratch)
{
    return parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder")) : scratch.path();
}

// The machine's load over the last minute, to print beside a figure.
inline double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// The large shop of `folder` (DIR/large.db), built there when missing (minutes).
inline QString largeShop(const QString& folder, QTextStream& out)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("large.db"));
    out << "the large shop is built when missing (minutes)...\n";
    out.flush();
    shop::ensureShopFile(path, shop::largeShopSize());
    return path;
}

} // namespace tallimor::bench

// Measures what the C library's allocator costs the database thread after the pickers'
// whole lists (every item, every customer of the large shop) are freed: glibc keeps freed
// small blocks in "fast bins" and merges them all (malloc_consolidate) at the next large
// request of the arena they came from, which is the database thread's. Usage:
//     tallimor_allocator_bench [--folder DIR] [--runs N] [--free-on main|database] [--no-fast-bins]
// Each run reads both lists on a database thread, frees them on the thread named (the UI
// thread frees a picker's list when it closes), then times on the database thread the free
// itself, the next page read and the one after it. --no-fast-bins switches the fast bins
// off at start (mallopt M_MXFAST 0), so freed blocks are merged as they are freed.
#include "core/dates.h"
#include "data/app_database.h"
#include "shop/database_files.h"
#include "shop/generated_shop.h"
#include "shop/shop_repositories.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <future>
#include <malloc.h>
#include <thread>

using namespace tallimor;

namespace {

struct Lists {
    QList<InventoryItem> items;
    QList<Customer> customers;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double msSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

} // namespace

struct Options {
    QString folder;
    int runs = 11;
    bool freeOnMain = true;
    bool noFastBins = false;
};

Options parsed(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The shops' folder."), QStringLiteral("dir"),
                                    QStringLiteral("/tmp/tallimor-shops"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs (default 11)."), QStringLiteral("n"), QStringLiteral("11"));
    const QCommandLineOption freeOn(QStringLiteral("free-on"), QStringLiteral("main or database."), QStringLiteral("thread"),
                                    QStringLiteral("main"));
    const QCommandLineOption noFastBins(QStringLiteral("no-fast-bins"), QStringLiteral("mallopt(M_MXFAST, 0) at start."));
    parser.addOptions({folder, runs, freeOn, noFastBins});
    parser.process(app);
    return {parser.value(folder), std::max(1, parser.value(runs).toInt()), parser.value(freeOn) != QLatin1String("database"),
            parser.isSet(noFastBins)};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parsed(app);
    if (options.noFastBins)
        mallopt(M_MXFAST, 0);
    dates::avoidTimeZoneFileLookups();
    const bool freeOnMain = options.freeOnMain;
    const int runs = options.runs;

    const QString shopPath = QDir(options.folder).filePath(QStringLiteral("large.db"));
    shop::ensureShopFile(shopPath, shop::largeShopSize());
    const QString copy = shopPath + QStringLiteral(".allocator");
    shop::removeDatabaseFiles(copy);
    shop::settleLog(shopPath);
    if (!QFile::copy(shopPath, copy))
        return 1;

    QList<double> freeing, nextRead, readAfter;
    std::promise<Lists> handOver;
    std::promise<void> freed;
    std::thread database([&] {
        auto db = AppDatabase::openAt(copy, AppDatabase::Mode::Inline);
        shop::Repositories repos(*db);
        for (int i = 0; i < runs; ++i) {
            Lists lists{repos.inventory.all(), repos.customers.all()};
            QElapsedTimer timer;
            if (freeOnMain) {
                handOver.set_value(std::move(lists));
                freed.get_future().wait();
                freed = {};
                timer.start();
            } else {
                timer.start();
                lists = {};
            }
            freeing << (freeOnMain ? 0 : msSince(timer));
            timer.start();
            repos.inventory.page({}, std::nullopt, 200);
            nextRead << msSince(timer);
            timer.start();
            repos.inventory.page({}, std::nullopt, 200);
            readAfter << msSince(timer);
        }
    });
    QList<double> freeingOnMain;
    if (freeOnMain) {
        for (int i = 0; i < runs; ++i) {
            Lists lists = handOver.get_future().get();
            handOver = {};
            QElapsedTimer timer;
            timer.start();
            lists = {};
            freeingOnMain << msSince(timer);
            freed.set_value();
        }
    }
    database.join();
    shop::removeDatabaseFiles(copy);
    QTextStream(stdout) << "free on " << (freeOnMain ? "main" : "database") << (options.noFastBins ? ", no fast bins" : "")
                        << ", " << runs << " runs, medians in ms: freeing "
                        << median(freeOnMain ? freeingOnMain : freeing) << ", next page read " << median(nextRead)
                        << ", the read after " << median(readAfter) << "\n";
    return 0;
}

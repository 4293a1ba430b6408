// Measures what a run of searches leaves in memory: fifty searches of the large shop's
// inventory through the registry's inventoryListProvider, each watched until it shows and
// then left, as a screen does. The searches are ten words typed a letter at a time, so the
// short early ones match most of the stock. Prints the resident memory after every ten and
// the peak. Usage:
//     tallimor_family_memory_bench [--folder DIR] [--keep-all]
// --keep-all keeps watching every search instead of leaving it: each entry then holds its
// list for the run, which is what the family did before it dropped the lists of entries
// nobody uses. The large shop is the repository benchmark's (DIR/large.db), built when
// missing.
#include "data/app_database.h"
#include "data/models/inventory_filter.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/inventory_providers.h"
#include "shop/generated_shop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <vector>

using namespace tallimor;

namespace {

QTextStream out(stdout);

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"), or -1.
double statusMiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = field + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() / 1024.0;
    }
    return -1;
}

QString mib(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" MiB");
}

QStringList typedSearches()
{
    // Distinct first letters, so all fifty prefixes differ.
    const QStringList words{QStringLiteral("drill"),  QStringLiteral("ladder"),    QStringLiteral("camera"),
                            QStringLiteral("projector"), QStringLiteral("kayak"), QStringLiteral("speaker"),
                            QStringLiteral("generator"), QStringLiteral("table"), QStringLiteral("heater"),
                            QStringLiteral("audio")};
    QStringList searches;
    for (const QString& word : words) {
        for (int length = 1; length <= 5; ++length)
            searches << word.left(length);
    }
    return searches;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Where the shops are kept."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("keep-all"), QStringLiteral("Keep watching every search (every list held).")});
    parser.process(app);
    const bool keepAll = parser.isSet(QStringLiteral("keep-all"));

    QTemporaryDir scratch;
    const QString folder = parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder")) : scratch.path();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("large.db"));
    out << "Large shop: " << path << Qt::endl;
    shop::ensureShopFile(path, shop::largeShopSize());

    std::shared_ptr<AppDatabase> database = AppDatabase::openAt(path); // threaded, as the program runs it
    ProviderContainer container(database);
    Providers& providers = container.providers();
    out << "Keeping " << (keepAll ? "every list (all searches stay watched)" : "the lists the family keeps")
        << "; at the start " << mib(statusMiB("VmRSS")) << " resident" << Qt::endl;

    const QStringList searches = typedSearches();
    std::vector<std::unique_ptr<QObject>> screens; // with --keep-all, one per search, never closed
    qint64 itemsShown = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < searches.size(); ++i) {
        AsyncProvider<QList<InventoryItem>>* entry = providers.inventory().inventoryListProvider(InventoryFilter{searches.at(i), {}});
        auto screen = std::make_unique<QObject>();
        QEventLoop loop;
        entry->watch(screen.get(), [&] {
            if (!entry->isLoadRunning())
                loop.quit();
        });
        if (entry->isLoadRunning())
            loop.exec();
        if (!entry->state().hasData()) {
            out << "Search \"" << searches.at(i) << "\" failed: " << entry->state().error() << Qt::endl;
            return 1;
        }
        itemsShown += entry->state().data()->size();
        if (keepAll)
            screens.push_back(std::move(screen));
        screen.reset(); // the screen closes: the entry is left
        if ((i + 1) % 10 == 0) {
            out << "after " << (i + 1) << " searches (last \"" << searches.at(i) << "\"): " << mib(statusMiB("VmRSS"))
                << " resident, " << itemsShown << " items shown so far, " << clock.elapsed() / 1000.0 << " s" << Qt::endl;
        }
    }
    // Let every late answer and deferred deletion land before the last figure.
    QCoreApplication::processEvents();
    const double resident = statusMiB("VmRSS");
    out << "at the end: " << mib(resident) << " resident; peak " << mib(statusMiB("VmHWM")) << Qt::endl;
    out << "goal: under 200 MiB resident after fifty searches: " << (resident < 200 ? "met" : "missed") << Qt::endl;
    screens.clear();
    return 0;
}

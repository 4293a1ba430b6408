// Times what a user waits for in the paged lists of a large shop: from asking for a list to
// its first page on the UI thread, one further page, the longest stall of the UI thread
// while scrolling from the first to the last of 50,000 items, a refresh once scrolled there,
// and the UI's work when one of 2,000 rows moves from first to last. Usage:
//     tallimor_list_bench [--folder DIR] [--runs N] [--refresh-only]
// The large shop is the repository benchmark's (DIR/large.db), built when missing; it is
// measured on a copy beside it.
#include "data/app_database.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/transaction.h"
#include "features/kit/paged_list_model.h"
#include "features/kit/visible_rows.h"
#include "features/customers/customer_tiles.h"
#include "features/inventory/item_tiles.h"
#include "shop/generated_shop.h"
#include "shop_copy.h"
#include "ui_timing.h"
#include "widgets/app_theme.h"
#include "widgets/card_tile_delegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <unistd.h>
#include <tuple>

using namespace tallimor;
using tallimor::bench::StallMonitor;
using tallimor::bench::TimedApplication;

namespace {

QTextStream out(stdout);

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs the event loop until `done` holds, woken by the model's own signals rather than by
// polling, so the time measured is not rounded up to a polling step.
bool waitFor(const QAbstractItemModel& model, const std::function<bool()>& done)
{
    if (done())
        return true;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    const QList<QMetaObject::Connection> connections{
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &loop, check),
        QObject::connect(&model, &QAbstractItemModel::modelReset, &loop, check),
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &loop, check),
    };
    if (const auto* paged = qobject_cast<const PagedListModelBase*>(&model))
        QObject::connect(paged, &PagedListModelBase::readFinished, &loop, check);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

struct PageTimes {
    double firstPageMs;
    double nextPageMs;
};

// From setReader (what a screen does when it opens or its search changes) to the first rows
// on the UI thread, then one fetchMore to its rows.
template <typename T>
PageTimes timePages(AppDatabase& db, typename PagedListModel<T>::Reader reader,
                    typename PagedListModel<T>::CursorOf cursorOf, typename PagedListModel<T>::TileOf tileOf)
{
    PagedListModel<T> model(db, nullptr, cursorOf, tileOf);
    QElapsedTimer timer;
    timer.start();
    model.setReader(reader);
    waitFor(model, [&] { return model.status() == PagedListModelBase::Status::Ready && !model.isFetching(); });
    const double first = timer.nsecsElapsed() / 1e6;
    const int loaded = model.rowCount();
    timer.restart();
    model.fetchMore({});
    waitFor(model, [&] { return !model.isFetching(); });
    const double next = timer.nsecsElapsed() / 1e6;
    if (model.rowCount() <= loaded)
        out << "  (no further page: " << loaded << " rows in all)\n";
    return {first, next};
}

template <typename T>
void report(const QString& name, AppDatabase& db, int runs, typename PagedListModel<T>::Reader reader,
            typename PagedListModel<T>::CursorOf cursorOf, typename PagedListModel<T>::TileOf tileOf)
{
    QList<double> first, next;
    for (int run = 0; run < runs; ++run) {
        const PageTimes times = timePages<T>(db, reader, cursorOf, tileOf);
        first << times.firstPageMs;
        next << times.nextPageMs;
    }
    out << "| " << name << " | " << QString::number(median(first), 'f', 2) << " | "
        << QString::number(median(next), 'f', 2) << " |\n";
    out.flush();
}

// Scrolls `view` from the first to the last item, as fast as pages come.
void scrollThrough(QListView& view, PagedListModel<InventoryItem>& model)
{
    while (!model.isAtEnd()) {
        const int before = model.rowCount();
        view.scrollToBottom();
        waitFor(model, [&] { return model.rowCount() > before || model.isAtEnd(); });
    }
}

// Scrolls a real list view from the first to the last item, as fast as pages come, and
// answers the longest UI-thread stall (wall, CPU) and the time it took.
std::tuple<double, double, double> scrollToTheEnd(AppDatabase& db, InventoryRepository& repository)
{
    QListView view;
    setUpCardTileList(&view);
    view.resize(1280, 800);
    PagedListModel<InventoryItem> model(db, nullptr, &InventoryRepository::cursorOf, &itemTile);
    view.setModel(&model);
    view.show();
    model.setReader([&repository](const std::optional<PageCursor>& after, int limit) {
        return repository.page({}, after, limit);
    });
    waitFor(model, [&] { return model.status() == PagedListModelBase::Status::Ready && !model.isFetching(); });

    StallMonitor monitor;
    QElapsedTimer total;
    total.start();
    monitor.start();
    static_cast<TimedApplication*>(qApp)->record(true);
    scrollThrough(view, model);
    const auto [wall, cpu] = monitor.stop();
    static_cast<TimedApplication*>(qApp)->record(false);
    out << "  scrolled through " << model.rowCount() << " items; longest single event: "
        << static_cast<TimedApplication*>(qApp)->longest() << "\n";
    return {wall, cpu, total.nsecsElapsed() / 1e6};
}

// Resident memory of this process in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the event loop until what is queued on it has run (the view's layout and its report
// of the rows on screen).
void drainEvents()
{
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The inventory list as its screen shows it, scrolled to the end of every item; then, run
// after run, one item on screen changes status and the list refreshes as after any write.
// Reports the refresh's read on the database thread, the whole refresh as the UI sees it,
// the longest UI-thread stall and resident memory.
void refreshScrolledToTheEnd(AppDatabase& db, InventoryRepository& repository, int runs)
{
    QListView view;
    setUpCardTileList(&view);
    view.resize(1280, 800);
    PagedListModel<InventoryItem> model(db, nullptr, &InventoryRepository::cursorOf, &itemTile);
    view.setModel(&model);
    reportVisibleRows(&view, &model);
    view.show();
    std::atomic<qint64> readNs{0};
    std::atomic<int> readRows{0};
    model.setReader([&](const std::optional<PageCursor>& after, int limit) {
        QElapsedTimer timer;
        timer.start();
        QList<InventoryItem> page = repository.page({}, after, limit);
        readNs = timer.nsecsElapsed();
        readRows = int(page.size());
        return page;
    });
    waitFor(model, [&] { return model.status() == PagedListModelBase::Status::Ready && !model.isFetching(); });
    scrollThrough(view, model);
    drainEvents();
    const double before = residentMb();

    QList<double> reads, refreshes, walls, cpus;
    int rowsRead = 0;
    StallMonitor monitor;
    for (int run = 0; run < runs; ++run) {
        const InventoryItem item = model.recordAt(model.rowCount() - 3);
        const ItemStatus status = item.status == ItemStatus::available ? ItemStatus::unavailable : ItemStatus::available;
        db.run([&](AppDatabase&) { repository.setStatus(item.id, status, QStringLiteral("bench")); }).waitForFinished();
        monitor.start();
        QElapsedTimer timer;
        timer.start();
        model.refresh();
        waitFor(model, [&] { return !model.isFetching(); });
        refreshes << timer.nsecsElapsed() / 1e6;
        drainEvents();
        const auto [wall, cpu] = monitor.stop();
        walls << wall;
        cpus << cpu;
        reads << readNs / 1e6;
        rowsRead = readRows;
    }
    const double after = residentMb();
    out << "\nRefresh with " << model.rowCount() << " items held, scrolled to the end (" << runs
        << " runs, one status change each): read on the database thread " << QString::number(median(reads), 'f', 2)
        << " ms median, " << QString::number(*std::max_element(reads.begin(), reads.end()), 'f', 2) << " ms worst ("
        << rowsRead << " rows); refresh to rows in place " << QString::number(median(refreshes), 'f', 2)
        << " ms median; longest UI-thread stall " << QString::number(*std::max_element(walls.begin(), walls.end()), 'f', 2)
        << " ms wall, " << QString::number(*std::max_element(cpus.begin(), cpus.end()), 'f', 2)
        << " ms CPU; resident memory " << QString::number(before, 'f', 1) << " MB before, "
        << QString::number(after, 'f', 1) << " MB after\n";
    out.flush();
}

// 2,000 customers held whole (as the customer sheet holds its rows); the first is renamed to
// sort last and the list refreshed: the signals the views get and the UI thread's time.
void renameFirstToLast()
{
    QTemporaryDir scratch;
    auto db = AppDatabase::openAt(QDir(scratch.path()).filePath(QStringLiteral("customers.db")));
    CustomerRepository customers(*db);
    db->run([&](AppDatabase& d) {
          Transaction transaction(d);
          for (int i = 0; i < 2000; ++i) {
              Customer customer;
              customer.name = QStringLiteral("Customer %1").arg(i, 4, 10, QLatin1Char('0'));
              customers.create(customer);
          }
          transaction.commit();
      }).waitForFinished();
    PagedListModel<CustomerWithBalance> model(*db, nullptr, &CustomerRepository::cursorOf, &customerTile);
    QListView view;
    setUpCardTileList(&view);
    view.resize(1280, 800);
    view.setModel(&model);
    view.show();
    model.setLoadsEverything(true);
    model.setReader([&](const std::optional<PageCursor>& after, int limit) {
        return customers.page(std::nullopt, after, limit);
    });
    waitFor(model, [&] { return model.rowCount() == 2000 && !model.isFetching(); });
    drainEvents();

    int moves = 0, inserts = 0, removes = 0, changed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moves; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removes; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) { changed += last.row() - first.row() + 1; });
    Customer first = model.recordAt(0).customer;
    first.name = QStringLiteral("Zz renamed");
    db->run([&](AppDatabase&) { customers.update(first); }).waitForFinished();
    StallMonitor monitor;
    monitor.start();
    static_cast<TimedApplication*>(qApp)->record(true);
    model.refresh();
    waitFor(model, [&] { return !model.isFetching(); });
    drainEvents();
    const auto [wall, cpu] = monitor.stop();
    static_cast<TimedApplication*>(qApp)->record(false);
    out << "\nRenaming the first of 2,000 customers to sort last: " << moves << " move, " << inserts
        << " insertions, " << removes << " removals, " << changed << " rows changed; now at row "
        << model.rowOf(first.id) << "; longest UI-thread stall " << QString::number(wall, 'f', 2) << " ms wall, "
        << QString::number(cpu, 'f', 2) << " ms CPU (longest event " << static_cast<TimedApplication*>(qApp)->longest()
        << ")\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    AppTheme::instance().apply(app, Brightness::Light);
    QCommandLineParser parser;
    bench::addShopOptions(parser, 11);
    parser.addOption({QStringLiteral("refresh-only"), QStringLiteral("Only the refresh figures.")});
    parser.process(app);
    QTemporaryDir scratch;
    const int runs = bench::runsOption(parser);

    // The refresh figures change items: on a copy, never the file other runs share.
    const bench::ShopCopy copy(bench::largeShop(bench::folderOption(parser, scratch), out));
    if (!copy.path())
        return 1;
    auto db = AppDatabase::openAt(*copy.path()); // threaded, as the program runs it
    InventoryRepository items(*db);
    CustomerRepository customers(*db);

    renameFirstToLast();
    refreshScrolledToTheEnd(*db, items, runs);
    if (parser.isSet(QStringLiteral("refresh-only")))
        return 0;

    out << "\n| List (large shop) | First page ms | Next page ms |\n|---|---:|---:|\n";
    report<InventoryItem>(QStringLiteral("Inventory"), *db, runs,
                          [&](const std::optional<PageCursor>& after, int limit) { return items.page({}, after, limit); },
                          &InventoryRepository::cursorOf, &itemTile);
    report<InventoryItem>(QStringLiteral("Inventory, search \"drill\""), *db, runs,
                          [&](const std::optional<PageCursor>& after, int limit) {
                              return items.page({QStringLiteral("drill"), std::nullopt}, after, limit);
                          },
                          &InventoryRepository::cursorOf, &itemTile);
    report<InventoryItem>(QStringLiteral("Inventory, status rented"), *db, runs,
                          [&](const std::optional<PageCursor>& after, int limit) {
                              return items.page({std::nullopt, ItemStatus::rented}, after, limit);
                          },
                          &InventoryRepository::cursorOf, &itemTile);
    report<CustomerWithBalance>(QStringLiteral("Customers (with balances)"), *db, runs,
                                [&](const std::optional<PageCursor>& after, int limit) {
                                    return customers.page(std::nullopt, after, limit);
                                },
                                &CustomerRepository::cursorOf, &customerTile);
    report<InventoryItem>(QStringLiteral("Check-out item sheet"), *db, runs,
                          [&](const std::optional<PageCursor>& after, int limit) {
                              return items.offerPage(ItemOffer::Rental, {}, after, limit);
                          },
                          &InventoryRepository::cursorOf, &itemTile);
    report<InventoryItem>(QStringLiteral("Sale item sheet"), *db, runs,
                          [&](const std::optional<PageCursor>& after, int limit) {
                              return items.offerPage(ItemOffer::Sale, {}, after, limit);
                          },
                          &InventoryRepository::cursorOf, &itemTile);

    QList<double> walls, cpus, totals;
    for (int run = 0; run < std::max(1, runs / 4); ++run) {
        const auto [wall, cpu, total] = scrollToTheEnd(*db, items);
        walls << wall;
        cpus << cpu;
        totals << total;
    }
    out << "\nScrolling 50,000 items top to bottom (worst of " << walls.size() << " runs): longest UI-thread stall "
        << QString::number(*std::max_element(walls.begin(), walls.end()), 'f', 2) << " ms wall, "
        << QString::number(*std::max_element(cpus.begin(), cpus.end()), 'f', 2)
        << " ms of the UI thread's own CPU time; whole scroll " << QString::number(median(totals), 'f', 0)
        << " ms (median)\n";
    return 0;
}

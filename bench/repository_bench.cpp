// Builds a small and a large shop with the repositories themselves and times the
// operations the screens run most. Usage:
//     tallimor_bench [--folder DIR] [--small-only] [--runs N]
// The shops are kept in DIR (default: a temporary folder) and reused when present, so a
// second run measures without building again.
#include "core/dates.h"
#include "data/app_database.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "shop/generated_shop.h"
#include "shop/shop_repositories.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace tallimor;
using shop::Repositories;
using shop::ShopSize;

namespace {

QTextStream out(stdout);

double medianMs(int runs, const std::function<void()>& operation)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        operation();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

long peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void ensureBuilt(const QString& path, const ShopSize& size)
{
    QElapsedTimer building;
    building.start();
    if (!shop::ensureShopFile(path, size))
        return;
    out << size.name << ": built in " << building.elapsed() / 1000 << " s\n";
    out.flush();
}

void measure(const QString& path, const ShopSize& size, int runs)
{
    ensureBuilt(path, size);
    // Measuring checks items out and sells them: it works on a copy, so every run starts
    // from the same shop and never runs out of items to rent or sell.
    const QString copy = path + QStringLiteral(".measuring");
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
        out << "cannot copy " << path << " to " << copy << "\n";
        return;
    }
    auto db = AppDatabase::openAt(copy, AppDatabase::Mode::Inline);
    Repositories repos(*db);
    QRandomGenerator random(7);

    const QList<Rental> activeRentals = repos.rentals.all(RentalStatus::active);
    const QList<Customer> customers = repos.customers.all();
    const QList<InventoryItem> available = repos.inventory.all(std::nullopt, ItemStatus::available);
    const QList<InventoryItem> forSale = repos.inventory.all(std::nullopt, ItemStatus::forSale);
    const auto anyOf = [&random](const auto& list) { return list.at(random.bounded(list.size())); };

    struct Row { QString name; double ms; double goal; };
    QList<Row> rows;
    const int listRuns = std::max(3, runs / 4);
    rows << Row{QStringLiteral("InventoryRepository.all"), medianMs(listRuns, [&] { repos.inventory.all(); }), 150};
    rows << Row{QStringLiteral("InventoryRepository.all(search \"drill\")"),
                medianMs(listRuns, [&] { repos.inventory.all(QStringLiteral("drill")); }), 150};
    rows << Row{QStringLiteral("InventoryRepository.countsByStatus"), medianMs(runs, [&] { repos.inventory.countsByStatus(); }), 50};
    rows << Row{QStringLiteral("CustomerRepository.all"), medianMs(listRuns, [&] { repos.customers.all(); }), 150};
    rows << Row{QStringLiteral("CustomerRepository.outstandingBalanceCents"),
                medianMs(runs, [&] { repos.customers.outstandingBalanceCents(anyOf(customers).id); }), 10};
    rows << Row{QStringLiteral("BillingRepository.all"), medianMs(listRuns, [&] { repos.billing.all(); }), 150};
    rows << Row{QStringLiteral("RentalRepository.all"), medianMs(listRuns, [&] { repos.rentals.all(); }), 150};
    rows << Row{QStringLiteral("RentalRepository.details"), medianMs(runs, [&] { repos.rentals.details(anyOf(activeRentals).id); }), 10};
    rows << Row{QStringLiteral("RentalRepository.checkout (3 items, paid)"), medianMs(runs, [&] {
        CheckoutRequest request;
        request.customerId = anyOf(customers).id;
        for (int i = 0; i < 3; ++i) {
            const InventoryItem& item = anyOf(available);
            request.lines << CheckoutLine{item.id, item.name, 1, item.rentalRateCents, item.rateUnit};
        }
        request.startDate = QDateTime::currentDateTime();
        request.dueDate = request.startDate.addDays(3);
        request.units = 3;
        request.depositCents = 5000;
        request.paidNow = true;
        repos.rentals.checkout(request);
    }), 10};
    const QList<Rental> toReturn = repos.rentals.all(RentalStatus::active);
    int returned = 0;
    rows << Row{QStringLiteral("RentalRepository.completeReturn"), medianMs(runs, [&] {
        repos.rentals.completeReturn({toReturn.at(returned++ % toReturn.size()).id, QStringLiteral("Fine"), 1000, 0, 5000, false});
    }), 10};
    rows << Row{QStringLiteral("SaleRepository.create"), medianMs(runs, [&] {
        const InventoryItem& item = anyOf(forSale);
        SaleRequest sale;
        sale.customerId = anyOf(customers).id;
        sale.lines << SaleLine{item.id, item.name, 1, item.salePriceCents};
        sale.saleDate = QDateTime::currentDateTime();
        sale.paidNow = true;
        repos.sales.create(sale);
    }), 10};
    rows << Row{QStringLiteral("DashboardRepository.load"), medianMs(runs, [&] { repos.dashboard.load(); }), 50};

    out << "\n" << size.name << " shop: " << size.items << " items, " << size.customers << " customers, "
        << size.rentals << " rentals, " << size.sales << " sales\n";
    out << QStringLiteral("%1 %2 %3\n").arg(QStringLiteral("operation"), -46).arg(QStringLiteral("median ms"), 10).arg(QStringLiteral("goal ms"), 8);
    for (const Row& row : rows) {
        out << QStringLiteral("%1 %2 %3%4\n").arg(row.name, -46).arg(row.ms, 10, 'f', 2).arg(row.goal, 8, 'f', 0)
                   .arg(row.ms > row.goal ? QStringLiteral("  MISSED") : QString());
    }
    db.reset();
    QFile::remove(copy);
    out << "database file: " << QFileInfo(path).size() / (1024 * 1024) << " MiB; peak memory so far: "
        << peakMemoryMiB() << " MiB\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    dates::avoidTimeZoneFileLookups();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Keep the shops in <dir>."), QStringLiteral("dir"));
    QCommandLineOption smallOnly(QStringLiteral("small-only"), QStringLiteral("Measure the small shop only."));
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per operation (default 21)."), QStringLiteral("n"), QStringLiteral("21"));
    parser.addOptions({folderOption, smallOnly, runsOption});
    parser.process(app);

    QTemporaryDir temporary;
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir().mkpath(folder);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    const ShopSize large = shop::largeShopSize();
    const ShopSize small{QStringLiteral("small"), large.items / 50, large.customers / 50, large.rentals / 50, large.sales / 50};
    measure(QDir(folder).filePath(QStringLiteral("small.db")), small, runs);
    if (!parser.isSet(smallOnly))
        measure(QDir(folder).filePath(QStringLiteral("large.db")), large, runs);
    return 0;
}

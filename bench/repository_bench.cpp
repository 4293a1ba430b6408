// Builds a small and a large shop with the repositories themselves and times the
// operations the screens run most. Usage:
//     tallimor_bench [--folder DIR] [--small-only] [--runs N]
// The shops are kept in DIR (default: a temporary folder) and reused when present, so a
// second run measures without building again.
#include "core/clock.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/dashboard_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"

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

namespace {

QTextStream out(stdout);

struct ShopSize {
    QString name;
    int items;
    int customers;
    int rentals;
    int sales;
};

struct Repositories {
    explicit Repositories(AppDatabase& db)
        : inventory(db), customers(db), settings(db), billing(db),
          rentals(db, inventory, billing, settings), sales(db, inventory, billing, settings),
          dashboard(db, inventory, billing) {}
    InventoryRepository inventory;
    CustomerRepository customers;
    SettingsRepository settings;
    BillingRepository billing;
    RentalRepository rentals;
    SaleRepository sales;
    DashboardRepository dashboard;
};

const QStringList kWords = {
    QStringLiteral("Drill"), QStringLiteral("Tent"), QStringLiteral("Ladder"), QStringLiteral("Camera"),
    QStringLiteral("Projector"), QStringLiteral("Kayak"), QStringLiteral("Speaker"), QStringLiteral("Bike"),
    QStringLiteral("Saw"), QStringLiteral("Generator"), QStringLiteral("Lens"), QStringLiteral("Table"),
    QStringLiteral("Chair"), QStringLiteral("Heater"), QStringLiteral("Stove"), QStringLiteral("Lantern")};
const QStringList kCategories = {
    QStringLiteral("Tools"), QStringLiteral("Camping"), QStringLiteral("Photo"), QStringLiteral("Audio"),
    QStringLiteral("Party"), QStringLiteral("Outdoor"), QStringLiteral("Garden")};

// A shop over three years: a rental pool and a sale pool of items; most rentals returned,
// a few cancelled, the last two weeks' still out (some overdue, some due today); most
// sales paid.
void buildShop(AppDatabase& db, const ShopSize& size)
{
    // Building only: the benchmark's own connection skips fsync while it fills the file.
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db.rawQuery(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    db.execute(QStringLiteral("PRAGMA cache_size = -262144")); // 256 MiB while filling
    Repositories repos(db);
    QRandomGenerator random(42);
    BusinessProfile profile = repos.settings.get();
    repos.settings.save(profile.copyWith({.businessName = QStringLiteral("Bench Rentals"), .taxRateBps = 825}));

    const QDateTime today = QDateTime::currentDateTime();
    const QDateTime start = today.addDays(-3 * 365);

    QStringList rentalPool, salePool;
    QHash<QString, QString> names;
    for (int i = 0; i < size.items; ++i) {
        InventoryItem item;
        item.name = kWords.at(random.bounded(kWords.size())) + QLatin1Char(' ') + QString::number(i);
        item.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
        item.category = kCategories.at(random.bounded(kCategories.size()));
        item.rentalRateCents = 500 + random.bounded(10000);
        item.salePriceCents = 1000 + random.bounded(50000);
        item.depositCents = random.bounded(4) * 2500;
        const bool forSale = i % 2 == 1;
        item.status = forSale ? ItemStatus::forSale : ItemStatus::available;
        const InventoryItem stored = repos.inventory.create(item);
        (forSale ? salePool : rentalPool) << stored.id;
        names.insert(stored.id, stored.name);
    }
    QStringList customerIds;
    for (int i = 0; i < size.customers; ++i) {
        Customer c;
        c.name = QStringLiteral("Customer %1").arg(i);
        c.phone = QStringLiteral("555-%1").arg(i, 6, 10, QLatin1Char('0'));
        c.email = QStringLiteral("customer%1@example.com").arg(i);
        customerIds << repos.customers.create(c).id;
    }

    // Still out: the last two weeks of check-outs, as many as the shop's pace gives; those
    // past their due day are overdue.
    const int active = std::max(1, size.rentals * 14 / (3 * 365));
    const int cancelled = size.rentals / 50;
    for (int i = 0; i < size.rentals; ++i) {
        const bool stillOut = i >= size.rentals - active;
        const QDateTime when = stillOut ? today.addDays(-random.bounded(14))
                                        : start.addSecs(qint64(i) * (3LL * 365 * 86400) / size.rentals);
        Clock::setFixed(when);
        CheckoutRequest request;
        request.customerId = customerIds.at(random.bounded(customerIds.size()));
        for (int line = 0; line < 2; ++line) {
            const QString itemId = rentalPool.at(random.bounded(rentalPool.size()));
            request.lines << CheckoutLine{itemId, names.value(itemId), 1, 1500, RateUnit::day};
        }
        request.startDate = when;
        request.units = 1 + random.bounded(7);
        request.dueDate = when.addDays(request.units);
        request.depositCents = 5000;
        request.paidNow = random.bounded(10) < 7;
        const Rental rental = repos.rentals.checkout(request);
        if (stillOut)
            continue;
        Clock::setFixed(request.dueDate);
        if (i % 50 == 0 && cancelled > 0)
            repos.rentals.cancel(rental.id);
        else
            repos.rentals.completeReturn({rental.id, QStringLiteral("Fine"), random.bounded(20) == 0 ? 1000 : 0, 0,
                                          5000, random.bounded(40) == 0});
    }
    for (int i = 0; i < size.sales; ++i) {
        const QDateTime when = start.addSecs(qint64(i) * (3LL * 365 * 86400) / size.sales);
        Clock::setFixed(when);
        const QString itemId = salePool.at(random.bounded(salePool.size()));
        SaleRequest sale;
        sale.customerId = customerIds.at(random.bounded(customerIds.size()));
        sale.lines << SaleLine{itemId, names.value(itemId), 1, 2000};
        sale.saleDate = when;
        sale.paidNow = random.bounded(10) < 9;
        sale.method = PaymentMethod::card;
        repos.sales.create(sale);
    }
    Clock::setFixed(std::nullopt);
    db.execute(QStringLiteral("PRAGMA cache_size = -2000"));
    db.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    db.rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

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

// Builds the shop at `path` unless a finished one is there. A build cut short leaves no
// marker, so it is started again rather than measured.
void ensureBuilt(const QString& path, const ShopSize& size)
{
    const QString marker = path + QStringLiteral(".built");
    if (QFileInfo::exists(path) && QFileInfo::exists(marker))
        return;
    QFile::remove(path);
    QElapsedTimer building;
    building.start();
    {
        auto db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
        buildShop(*db, size);
    }
    QFile(marker).open(QIODevice::WriteOnly);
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

    const ShopSize large{QStringLiteral("large"), 50000, 20000, 100000, 30000};
    const ShopSize small{QStringLiteral("small"), large.items / 50, large.customers / 50, large.rentals / 50, large.sales / 50};
    measure(QDir(folder).filePath(QStringLiteral("small.db")), small, runs);
    if (!parser.isSet(smallOnly))
        measure(QDir(folder).filePath(QStringLiteral("large.db")), large, runs);
    return 0;
}

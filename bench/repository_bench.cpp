// Builds a small and a large shop with the repositories themselves and times the
// operations the screens run most. Usage:
//     tallimor_bench [--folder DIR] [--small-only] [--runs N]
// The shops are kept in DIR (default: a temporary folder) and reused when present, so a
// second run measures without building again.
#include "core/dates.h"
#include "data/app_database.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/repositories/agreement_repository.h"
#include "raw_statement.h"
#include "timing.h"
#include "shop/database_files.h"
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
#include <any>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>

using namespace tallimor;
using bench::elapsedMs;
using bench::timed;
using bench::Timing;
using bench::timingOf;
using shop::Repositories;
using shop::ShopSize;

namespace {

// Shared by ensureBuilt and measure. The stream buffers what it is given, so both flush it when a
// stage is over and progress shows before the next long step.
QTextStream out(stdout);

// One statement as the observer in againstRaw reported it, with its bound values, ready to be
// replayed by RawConnection::run.
struct Statement {
    QString sql;
    QVariantList args;
};

// One line of the table; `raw` is the same statements stepped through SQLite bare.
struct Line {
    QString name;
    Timing repository;
    // Median of the bare stepping; empty for operations timed without it, which then show "-" and
    // are not judged by ratio.
    std::optional<double> rawMs;
    double goal = 0;
    // Set for the write operations only; the other lines are held to the median goal alone.
    std::optional<double> p95Goal;
};

// A listing's time: the call until its result is in hand. The result is freed after the
// clock stops (a screen keeps it), as the bare stepping has nothing to free.
double listingMs(const std::function<std::any()>& listing)
{
    QElapsedTimer timer;
    timer.start();
    const std::any result = listing();
    // The elapsed time is worked out before `result` is destroyed, which is what keeps the freeing
    // out of the figure.
    return timer.nsecsElapsed() / 1e6;
}

// Times `operation` and, in turns with it, the very statements it runs stepped bare on a
// second connection, so the ratio of the two comes from one run on one machine state.
Line againstRaw(AppDatabase& db, RawConnection& raw, const QString& name, int runs, double goal,
                const std::function<std::any()>& operation)
{
    // One call outside the clock records the statements. The observer holds a reference to this
    // local list, so it must be taken off before the function returns; taking it off before the
    // timed runs also keeps them free of recording and stops the list from growing with each run.
    QList<Statement> statements;
    db.observeStatements([&statements](const QString& sql, const QVariantList& args) { statements << Statement{sql, args}; });
    operation();
    db.observeStatements({});
    QList<double> repositoryTimes, rawTimes;
    for (int i = 0; i < runs; ++i) {
        repositoryTimes << listingMs(operation);
        // The replay uses the values bound during the recorded call, so `operation` has to ask for
        // the same thing each time for the two times to be comparable.
        rawTimes << elapsedMs([&] {
            for (const Statement& statement : statements)
                raw.run(statement.sql, statement.args);
        });
    }
    return {name, timingOf(repositoryTimes), timingOf(rawTimes).median, goal, std::nullopt};
}

long peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is a high-water mark for the whole process and never falls,
    // so the large shop's figure includes whatever the small one needed.
    return usage.ru_maxrss / 1024;
}

void ensureBuilt(const QString& path, const ShopSize& size)
{
    QElapsedTimer building;
    building.start();
    // A false answer means there is no build to report, so a reused shop prints nothing.
    if (!shop::ensureShopFile(path, size))
        return;
    // Whole seconds, rounded down: 1999 ms shows as 1 s.
    out << size.name << ": built in " << building.elapsed() / 1000 << " s\n";
    out.flush();
}

void measure(const QString& path, const ShopSize& size, int runs)
{
    ensureBuilt(path, size);
    // Measuring checks items out and sells them: it works on a copy, so every run starts
    // from the same shop and never runs out of items to rent or sell.
    const QString copy = path + QStringLiteral(".measuring");
    shop::removeDatabaseFiles(copy);
    shop::settleLog(path);
    if (!QFile::copy(path, copy)) {
        out << "cannot copy " << path << " to " << copy << "\n";
        return;
    }
    auto db = AppDatabase::openAt(copy, AppDatabase::Mode::Inline);
    Repositories repos(*db);
    QRandomGenerator random(7);

    const QList<Rental> activeRentals = repos.rentals.all(RentalStatus::active);
    const QList<Customer> customers = repos.customers.all();
    const auto anyOf = [&random](const auto& list) { return list.at(random.bounded(list.size())); };
    // Drawn without putting back: an item rented or sold by one run is not on the shelf for the next.
    const auto shuffled = [&random](QList<InventoryItem> items) {
        std::shuffle(items.begin(), items.end(), random);
        return items;
    };
    const QList<InventoryItem> available = shuffled(repos.inventory.all(std::nullopt, ItemStatus::available));
    const QList<InventoryItem> forSale = shuffled(repos.inventory.all(std::nullopt, ItemStatus::forSale));
    int nextAvailable = 0;
    int nextForSale = 0;

    std::optional<RawConnection> raw(std::in_place, copy);
    QList<Line> lines;
    const int listRuns = std::max(3, runs / 4);
    const auto plain = [](const QString& name, Timing timing, double goal, std::optional<double> p95Goal = std::nullopt) {
        return Line{name, timing, std::nullopt, goal, p95Goal};
    };
    lines << againstRaw(*db, *raw, QStringLiteral("InventoryRepository.all"), listRuns, 120, [&] { return std::any(repos.inventory.all()); });
    lines << againstRaw(*db, *raw, QStringLiteral("InventoryRepository.all(search \"drill\")"), listRuns, 150,
                        [&] { return std::any(repos.inventory.all(QStringLiteral("drill"))); });
    lines << plain(QStringLiteral("InventoryRepository.countsByStatus"), timed(runs, [&] { repos.inventory.countsByStatus(); }), 5);
    lines << againstRaw(*db, *raw, QStringLiteral("CustomerRepository.all"), listRuns, 150, [&] { return std::any(repos.customers.all()); });
    lines << plain(QStringLiteral("CustomerRepository.outstandingBalanceCents"),
                   timed(runs, [&] { repos.customers.outstandingBalanceCents(anyOf(customers).id); }), 1);
    lines << againstRaw(*db, *raw, QStringLiteral("BillingRepository.all"), listRuns, 300, [&] { return std::any(repos.billing.all()); });
    lines << againstRaw(*db, *raw, QStringLiteral("RentalRepository.all"), listRuns, 250, [&] { return std::any(repos.rentals.all()); });
    lines << plain(QStringLiteral("RentalRepository.details"), timed(runs, [&] { repos.rentals.details(anyOf(activeRentals).id); }), 10);
    // The rental page reads its details and its agreement (every generated rental has one).
    AgreementRepository agreements(*db);
    lines << plain(QStringLiteral("Rental page read (details + agreement)"), timed(runs, [&] {
        const QString id = anyOf(activeRentals).id;
        repos.rentals.details(id);
        agreements.forRental(id);
    }), 2);
    // The customer page: the customer, the balance, their own rentals and invoices.
    lines << plain(QStringLiteral("Customer page read"), timed(runs, [&] {
        const QString id = anyOf(customers).id;
        repos.customers.byId(id);
        repos.customers.outstandingBalanceCents(id);
        repos.rentals.forCustomer(id);
        repos.billing.forCustomer(id);
    }), 20);
    // The first page of a search: few matches through the full-text index, many through the
    // name index, and texts the index does not take.
    const QString searches[] = {QStringLiteral("SKU-049999"), QStringLiteral("qqq"), QStringLiteral("drill"),
                                QStringLiteral("dr"), QStringLiteral("%_")};
    for (const QString& text : searches) {
        lines << plain(QStringLiteral("InventoryRepository.page(search \"%1\")").arg(text), timed(runs, [&] {
            repos.inventory.page({text, std::nullopt}, std::nullopt, 200);
        }), 10);
    }
    for (const QString& text : {QStringLiteral("Customer 12345"), QStringLiteral("qqq"), QStringLiteral("Customer 1")}) {
        lines << plain(QStringLiteral("CustomerRepository.page(search \"%1\")").arg(text), timed(runs, [&] {
            repos.customers.page(text, std::nullopt, 200);
        }), 10);
    }
    // Deleting what nothing refers to: SQLite looks for rows referring to it first. Made
    // beforehand, so only the delete is timed.
    QStringList unusedItems, unusedCustomers;
    for (int i = 0; i < runs; ++i) {
        InventoryItem item;
        item.name = QStringLiteral("Unused %1").arg(i);
        Customer customer;
        customer.name = item.name;
        unusedItems << repos.inventory.create(item).id;
        unusedCustomers << repos.customers.create(customer).id;
    }
    lines << plain(QStringLiteral("Delete an unused item"), timed(runs, [&] { repos.inventory.remove(unusedItems.takeLast()); }), 5);
    lines << plain(QStringLiteral("Delete an unused customer"),
                   timed(runs, [&] { repos.customers.remove(unusedCustomers.takeLast()); }), 5);
    lines << plain(QStringLiteral("RentalRepository.checkout (3 items, paid)"), timed(runs, [&] {
        CheckoutRequest request;
        request.customerId = anyOf(customers).id;
        for (int i = 0; i < 3; ++i) {
            const InventoryItem& item = available.at(nextAvailable++);
            request.lines << CheckoutLine{item.id, item.name, 1, item.rentalRateCents, item.rateUnit};
        }
        request.startDate = QDateTime::currentDateTime();
        request.dueDate = request.startDate.addDays(3);
        request.units = 3;
        request.depositCents = 5000;
        request.paidNow = true;
        repos.rentals.checkout(request);
    }), 5, 15);
    // Each with the deposit back as far as it was paid, as the return screen offers it.
    QList<std::pair<QString, qint64>> toReturn;
    for (const Rental& rental : repos.rentals.all(RentalStatus::active)) {
        const std::optional<qint64> paid =
            rental.invoiceId ? std::optional(repos.billing.paidCents(*rental.invoiceId)) : std::nullopt;
        toReturn.append({rental.id, RentalRepository::refundableCents(RentalRepository::depositHeldCents(rental), paid)});
    }
    int returned = 0;
    lines << plain(QStringLiteral("RentalRepository.completeReturn"), timed(runs, [&] {
        const auto& [rentalId, refund] = toReturn.at(returned++ % toReturn.size());
        repos.rentals.completeReturn({rentalId, QStringLiteral("Fine"), 1000, 0, refund, false});
    }), 5, 15);
    lines << plain(QStringLiteral("SaleRepository.create"), timed(runs, [&] {
        // Rental stock is sold once the stock for sale has all gone.
        const InventoryItem& item =
            nextForSale < forSale.size() ? forSale.at(nextForSale++) : available.at(nextAvailable++);
        SaleRequest sale;
        sale.customerId = anyOf(customers).id;
        sale.lines << SaleLine{item.id, item.name, 1, item.salePriceCents};
        sale.saleDate = QDateTime::currentDateTime();
        sale.paidNow = true;
        repos.sales.create(sale);
    }), 5, 15);
    lines << againstRaw(*db, *raw, QStringLiteral("DashboardRepository.load"), runs, 25, [&] { return std::any(repos.dashboard.load()); });
    lines << againstRaw(*db, *raw, QStringLiteral("BillingRepository.monthlyRevenue (12 months)"), runs, 50,
                        [&] { return std::any(repos.billing.monthlyRevenue(QDate::currentDate(), 12)); });
    // The first page of each tab of the rental list, as it opens.
    const std::pair<RentalListTab, QString> tabs[] = {{RentalListTab::active, QStringLiteral("active")},
                                                      {RentalListTab::dueSoon, QStringLiteral("due soon")},
                                                      {RentalListTab::overdue, QStringLiteral("overdue")},
                                                      {RentalListTab::completed, QStringLiteral("completed")}};
    for (const auto& [tab, tabName] : tabs) {
        lines << againstRaw(*db, *raw, QStringLiteral("RentalRepository.page(%1), first 200").arg(tabName), runs, 20,
                            [&, tab = tab] { return std::any(repos.rentals.page(tab, QDate::currentDate(), std::nullopt, 200)); });
    }
    // The first page of the invoice list under each chip: the derived status is part of the query.
    QList<std::optional<InvoiceStatus>> chips{std::nullopt};
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        chips << status;
    for (const std::optional<InvoiceStatus>& chip : chips) {
        lines << againstRaw(*db, *raw,
                            QStringLiteral("BillingRepository.page(%1), first 200").arg(chip ? name(*chip) : QStringLiteral("all")),
                            runs, 20,
                            [&, chip] { return std::any(repos.billing.page(chip, QDate::currentDate(), std::nullopt, 200)); });
    }
    // The two chips that look at the due date, on days when many, few or no invoices are
    // late: today, a few days after the first invoice, and the day before it.
    const QDate first = QDate::fromString(
        db->rawQuery(QStringLiteral("SELECT substr(min(issue_date), 1, 10) AS d FROM invoices")).value(0).value(QStringLiteral("d")).toString(),
        Qt::ISODate);
    const std::pair<QDate, QString> days[] = {{QDate::currentDate(), QStringLiteral("today")},
                                              {first.addDays(4), QStringLiteral("first+4d")},
                                              {first.addDays(-1), QStringLiteral("first-1d")}};
    for (const auto& [day, dayName] : days) {
        for (const InvoiceStatus chip : {InvoiceStatus::overdue, InvoiceStatus::sent}) {
            lines << againstRaw(*db, *raw, QStringLiteral("BillingRepository.page(%1, %2)").arg(name(chip), dayName), runs, 10,
                                [&, chip, day = day] { return std::any(repos.billing.page(chip, day, std::nullopt, 200)); });
        }
    }

    out << "\n" << size.name << " shop: " << size.items << " items, " << size.customers << " customers, "
        << size.rentals << " rentals, " << size.sales << " sales\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("operation"), -46)
               .arg(QStringLiteral("median ms"), 10)
               .arg(QStringLiteral("p95 ms"), 8)
               .arg(QStringLiteral("raw ms"), 8)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("goal ms"), 8);
    for (const Line& line : lines) {
        const double ratio = line.rawMs && *line.rawMs > 0 ? line.repository.median / *line.rawMs : 0;
        const bool missed = line.repository.median > line.goal || (line.p95Goal && line.repository.p95 > *line.p95Goal)
            || (line.rawMs && ratio > 1.5);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6%7\n")
                   .arg(line.name, -46)
                   .arg(line.repository.median, 10, 'f', 2)
                   .arg(line.repository.p95, 8, 'f', 2)
                   .arg(line.rawMs ? QString::number(*line.rawMs, 'f', 2) : QStringLiteral("-"), 8)
                   .arg(line.rawMs ? QString::number(ratio, 'f', 2) : QStringLiteral("-"), 6)
                   .arg(line.p95Goal ? QStringLiteral("%1/%2").arg(line.goal).arg(*line.p95Goal) : QString::number(line.goal), 8)
                   .arg(missed ? QStringLiteral("  MISSED") : QString());
    }
    raw.reset();
    db.reset();
    shop::removeDatabaseFiles(copy);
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

    // Deletes itself when main returns, so without --folder the shops are built anew each time.
    QTemporaryDir temporary;
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir().mkpath(folder);
    // Text that is not a number reads as 0 and becomes 1, which keeps timingOf from getting an
    // empty list.
    const int runs = std::max(1, parser.value(runsOption).toInt());

    const ShopSize large = shop::largeShopSize();
    // A fiftieth of the large shop in each count, by whole-number division.
    const ShopSize small{QStringLiteral("small"), large.items / 50, large.customers / 50, large.rentals / 50, large.sales / 50};
    // The small shop goes first, so its peak memory is not raised by the large one.
    measure(QDir(folder).filePath(QStringLiteral("small.db")), small, runs);
    if (!parser.isSet(smallOnly))
        measure(QDir(folder).filePath(QStringLiteral("large.db")), large, runs);
    return 0;
}

// The dashboard's reload after a check-out on a copy of the large shop: its figures and the
// revenue chart, the chart read whole (as before its months were kept) and kept, the two
// interleaved run by run. Usage:
//     tallimor_dashboard_reload_bench [--folder DIR] [--runs N]
#include "core/dates.h"
#include "data/app_database.h"
#include "data/repositories/kept_revenue.h"
#include "shop/shop_repositories.h"
#include "shop_copy.h"
#include "timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <functional>

using namespace tallimor;

namespace {

QTextStream out(stdout);

} // namespace

// Each timed read follows a check-out of its own, which is left out of the time. Returns 1 when
// the shop could not be copied, 2 when the kept figures differ from a whole read, and otherwise 0,
// so a script can tell a wrong result from a slow one.
int main(int argc, char** argv)
{
    dates::avoidTimeZoneFileLookups();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    bench::addShopOptions(parser, 15);
    parser.process(app);
    QTemporaryDir scratch;
    const int runs = bench::runsOption(parser);
    const bench::ShopCopy copy(bench::largeShop(bench::folderOption(parser, scratch), out));
    if (!copy.path())
        return 1;
    // Read before the database is opened and printed beside a second reading at the end, so that
    // figures taken on a busy machine can be recognised.
    const double loadBefore = bench::loadAverage();
    auto db = AppDatabase::openAt(*copy.path(), AppDatabase::Mode::Inline);
    shop::Repositories repos(*db);
    QRandomGenerator random(7);
    const QList<Customer> customers = repos.customers.all();
    // Read once and never refreshed. Each check-out takes the next item of the shuffled list, so
    // none is rented twice. A run makes four check-outs, so 15 runs need at least 60 available
    // items.
    QList<InventoryItem> available = repos.inventory.all(std::nullopt, ItemStatus::available);
    std::shuffle(available.begin(), available.end(), random);
    qsizetype nextItem = 0;

    const auto checkOut = [&] {
        CheckoutRequest request;
        request.customerId = customers.at(random.bounded(customers.size())).id;
        const InventoryItem& item = available.at(nextItem++);
        request.lines << CheckoutLine{item.id, item.name, 1, item.rentalRateCents, item.rateUnit};
        request.startDate = QDateTime::currentDateTime();
        request.dueDate = request.startDate.addDays(3);
        request.units = 3;
        request.depositCents = 5000;
        request.paidNow = true;
        repos.rentals.checkout(request);
    };
    // Times a single call in milliseconds; the loop below collects the results itself so that it
    // can alternate the variants.
    const auto timed = [](const std::function<void()>& operation) {
        QElapsedTimer timer;
        timer.start();
        operation();
        return timer.nsecsElapsed() / 1e6;
    };

    KeptRevenue kept;
    // Taken once, so both ways of reading are asked for the same months even if the run passes
    // midnight.
    const QDate today = QDate::currentDate();
    // An untimed first read, so that the first timed one does not include filling an empty
    // KeptRevenue.
    kept.read(*db, today, kRevenueChartMonths);
    QList<double> whole, keptTimes, wholeChart, keptChart;
    bool same = true;
    // Whole and kept reads alternate within each run, so a change in the machine's load falls on
    // both rather than on one.
    for (int run = 0; run < runs; ++run) {
        checkOut();
        wholeChart << timed([&] { repos.billing.monthlyRevenue(today, kRevenueChartMonths); });
        checkOut();
        QList<MonthlyRevenue> figures;
        keptChart << timed([&] { figures = kept.read(*db, today, kRevenueChartMonths); });
        // Compares before the next check-out, while both reads see the same data, and outside the
        // timed call. Once a difference is found, && skips the extra whole read in later runs and
        // the result stays false.
        same = same && figures == repos.billing.monthlyRevenue(today, kRevenueChartMonths);
        checkOut();
        // The dashboard's figures and the chart are timed together as one reload; the kept variant
        // below differs only in how the chart is read.
        whole << timed([&] {
            repos.dashboard.load();
            repos.billing.monthlyRevenue(today, kRevenueChartMonths);
        });
        checkOut();
        keptTimes << timed([&] {
            repos.dashboard.load();
            kept.read(*db, today, kRevenueChartMonths);
        });
    }
    const auto line = [&](const QString& name, const QList<double>& times) {
        const bench::Timing timing = bench::timingOf(times);
        out << "| " << name << " | " << QString::number(timing.median, 'f', 1) << " | "
            << QString::number(timing.p95, 'f', 1) << " |\n";
    };
    out << "\nAfter a paid check-out (" << runs << " runs each, interleaved):\n\n| Read | Median ms | p95 ms |\n|---|---:|---:|\n";
    line(QStringLiteral("Dashboard reload, chart read whole"), whole);
    line(QStringLiteral("Dashboard reload, chart's closed months kept"), keptTimes);
    line(QStringLiteral("Chart alone, read whole"), wholeChart);
    line(QStringLiteral("Chart alone, closed months kept"), keptChart);
    out << "\nThe kept figures " << (same ? "equal" : "DIFFER FROM") << " a whole read after every check-out.\n";
    out << "Load average: " << loadBefore << " before, " << bench::loadAverage() << " after, on " << QThread::idealThreadCount() << " cores.\n";
    return same ? 0 : 2;
}

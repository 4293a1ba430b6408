// Reservations on the large shop with 2,000 of them added (on a copy): the picker's
// availability of every item over one week, the first page of each reservations tab, an
// item's 8-week strip, and a reservation saved (guard included) beside a check-out. Usage:
//     tallimor_booking_bench [--folder DIR] [--runs N]
#include "core/dates.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/booking.h"
#include "data/repositories/reservation_repository.h"
#include "data/transaction.h"
#include "shop/shop_repositories.h"
#include "shop_copy.h"
#include "timing.h"

#include <QCoreApplication>
#include <QRandomGenerator>

using namespace tallimor;
using namespace tallimor::bench;

namespace {

QTextStream out(stdout);

// Prints one row of the Markdown table that main opens. A goal of 0 or less means no goal was set
// and shows as a dash, as in the two write rows at the end. The flush makes each row appear as
// soon as its operation has been measured.
void line(const QString& name, const Timing& timing, double goal)
{
    out << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
               .arg(name)
               .arg(timing.median, 0, 'f', 2)
               .arg(timing.p95, 0, 'f', 2)
               .arg(goal > 0 ? QString::number(goal) : QStringLiteral("–"));
    out.flush();
}

// Takes the first value of each row in the row's own order, so a query passed here should select a
// single column. Rows keep the order of the query's ORDER BY, which main relies on when it splits
// the items by position.
QStringList column(AppDatabase& db, const QString& sql)
{
    QStringList values;
    for (const Row& row : db.rawQuery(sql))
        values << row.begin().value().toString();
    return values;
}

// 2,000 reservations of one to three items over the four months around today: most still
// reserved, some picked up or cancelled, a few overbooked.
void addReservations(AppDatabase& db, const QStringList& items, const QStringList& customers, const QDate& today)
{
    // A fixed seed makes the draws repeat from run to run; the dates still move with today, and
    // the ids are new each time.
    QRandomGenerator random(31);
    // One transaction spans all the reservations and their lines, so they are committed together
    // at the end rather than insert by insert.
    Transaction txn(db);
    const QString now = dates::toIso(QDateTime::currentDateTime());
    for (int i = 0; i < 2000; ++i) {
        const QString id = newId();
        // The upper bound is exclusive: the first day falls from 60 days before today to 60 days
        // after it.
        const QDate first = today.addDays(random.bounded(-60, 61));
        // Adds 0 to 4 days, so a reservation covers one to five days with both ends counted.
        const QDate last = first.addDays(random.bounded(0, 5));
        // One draw from 0 to 19 decides both status and overbooking: 0 to 15 are reserved (80%),
        // 16 to 18 picked up (15%) and 19 cancelled (5%). Only 0 is overbooked, about 5% of the
        // total, and such a reservation is therefore still reserved.
        const int kind = random.bounded(20);
        const QString status = kind < 16 ? QStringLiteral("reserved") : kind < 19 ? QStringLiteral("pickedUp") : QStringLiteral("cancelled");
        txn.insert(QStringLiteral("reservations"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("customer_id"), customers.at(random.bounded(customers.size()))},
                    {QStringLiteral("status"), status}, {QStringLiteral("first_day"), first.toString(Qt::ISODate)},
                    {QStringLiteral("last_day"), last.toString(Qt::ISODate)}, {QStringLiteral("overbooked"), kind == 0 ? 1 : 0},
                    {QStringLiteral("created_at"), now}, {QStringLiteral("updated_at"), now}});
        // One to three lines, each drawing its item independently, so the same item can come up
        // twice in one reservation.
        const int lines = 1 + random.bounded(3);
        for (int l = 0; l < lines; ++l) {
            txn.insert(QStringLiteral("reservation_items"),
                       {{QStringLiteral("id"), newId()}, {QStringLiteral("reservation_id"), id},
                        {QStringLiteral("item_id"), items.at(random.bounded(items.size()))},
                        {QStringLiteral("item_name"), QStringLiteral("Item")}, {QStringLiteral("quantity"), 1}});
        }
    }
    txn.commit();
}

} // namespace

// The order matters: the reservations are added first, the reads are timed next, and the
// operations that write come last, so the rows they add cannot change the read figures. The query
// plans are printed after all timing. Returns 1 when the shop could not be copied.
int main(int argc, char** argv)
{
    dates::avoidTimeZoneFileLookups();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    addShopOptions(parser, 21);
    parser.process(app);
    QTemporaryDir scratch;
    const int runs = runsOption(parser);
    const QString shop = largeShop(folderOption(parser, scratch), out);
    ShopCopy copy(shop);
    if (!copy.path())
        return 1;

    auto db = AppDatabase::openAt(*copy.path(), AppDatabase::Mode::Inline);
    const QDate today = QDate::currentDate();
    // The rentable items, the way the picker offers them, a few hundred of them booked.
    const QStringList rentable = column(*db, QStringLiteral(
        "SELECT id FROM inventory_items WHERE status = 'available' AND rental_rate_cents >= 1 ORDER BY id"));
    const QStringList customers = column(*db, QStringLiteral("SELECT id FROM customers ORDER BY id LIMIT 2000"));
    // Only the first 600 rentable items can be drawn for these reservations. The saves and
    // check-outs below start at index 600, so the two numbers must stay equal.
    addReservations(*db, rentable.mid(0, 600), customers, today);
    const ReservationRepository reservations(*db);
    shop::Repositories repos(*db);

    out << "Large shop with 2,000 reservations, " << runs << " runs\n\n"
        << "| Operation | Median ms | p95 ms | Goal ms |\n|---|---:|---:|---:|\n";
    // Both ends are given as days, tomorrow to today + 7, which makes seven days.
    line(QStringLiteral("availability of every item over one week"),
         timed(runs, [&] { reservations.availability(std::nullopt, {today.addDays(1), today.addDays(7)}, std::nullopt, today); }),
         30);
    const std::pair<ReservationListTab, const char*> tabs[] = {
        {ReservationListTab::upcoming, "Upcoming"}, {ReservationListTab::pickups, "Pickups"}, {ReservationListTab::closed, "Closed"}};
    for (const auto& [tab, label] : tabs) {
        // The copy "tab = tab" is needed because a structured binding could not be captured by
        // reference in a lambda before C++20.
        line(QStringLiteral("first page of %1").arg(QLatin1String(label)),
             timed(runs, [&, tab = tab] { reservations.page(tab, today, std::nullopt, 200); }), 5);
    }
    // The first rentable item lies among the 600 that reservations were drawn from. The list must
    // not be empty here.
    line(QStringLiteral("an item's 56-day strip"), timed(runs, [&] { reservations.itemDays(rentable.first(), today, today); }),
         10);

    // Each run books, or rents, an item of its own, so no run meets another's hold.
    int next = 600;
    // Saves and check-outs share the counter: with 21 runs at one call each, saves take items 600
    // to 620 and check-outs 621 to 641. The shop therefore needs at least 600 rentable items plus
    // two for each run, as at() does not allow an index past the end.
    const auto saveReservation = [&] {
        const QString item = rentable.at(next++);
        reservations.create({customers.first(), today.addDays(3), today.addDays(5), {{item, QStringLiteral("Item"), 1}}, {}});
    };
    const auto checkOut = [&] {
        const QString item = rentable.at(next++);
        CheckoutRequest request;
        request.customerId = customers.first();
        // The rate is a fixed 1500 cents a day rather than the item's own, which column() did not
        // read.
        request.lines = {{item, QStringLiteral("Item"), 1, 1500, RateUnit::day}};
        request.startDate = QDateTime::currentDateTime();
        request.dueDate = request.startDate.addDays(2);
        // Repeats the two days between start and due date; change both together.
        request.units = 2;
        repos.rentals.checkout(request);
    };
    line(QStringLiteral("a reservation saved (guard included)"), timed(runs, saveReservation), 0);
    line(QStringLiteral("a check-out of one item (guard included)"), timed(runs, checkOut), 0);

    out << "\nPlans:\n";
    // Prefixes the statement with SQLite's EXPLAIN QUERY PLAN, which describes how it would be run
    // without running it, and prints the detail column of each step.
    const auto plan = [&](const QString& sql, const QVariantList& args) {
        for (const Row& row : db->rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
            out << "  " << row.value(QStringLiteral("detail")).toString() << "\n";
        out << "\n";
    };
    // Bound by position, with the end of the week before its start: the same seven days as in the
    // availability row above.
    const QVariantList days{today.addDays(7).toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate), QString()};
    plan(booking::reservationHoldsSql(-1), days);
    plan(booking::rentalHoldsSql(-1), {});
    out.flush();
    return 0;
}

/*
 * Saves, cancels and lists reservations, and answers how far items are free on given days. A write
 * opens one transaction, runs its stored-data checks on it and commits last, so a refusal thrown
 * on the way leaves the tables as they were. create and update share requireSoundRequest for what
 * the request alone can show, and guard for what depends on the items and other holds. The lists
 * share listSql and readEntries, which turn rows into entries with a cursor and, for pickups close
 * at hand, a risk. The booking arithmetic itself is left to the booking functions.
 */
#include "data/repositories/reservation_repository.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/models/row_reader.h"
#include "data/repositories/booking.h"
#include "data/repositories/checkout_steps.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/reservation_steps.h"
#include "data/transaction.h"

#include <QHash>

namespace tallimor {
namespace {

const QString kReservations = QStringLiteral("reservations");
const QString kLines = QStringLiteral("reservation_items");

// ISO text (yyyy-MM-dd) sorts in day order, which the SQL comparisons and the page cursors rely
// on; another format would break both.
QString dayText(const QDate& day) { return day.toString(Qt::ISODate); }

// Reservation statuses that hold nothing; any other name, one from a newer program too,
// reads as reserved and is listed as such.
const QString kNotReserved = QStringLiteral("('pickedUp', 'cancelled')");

// Sorting by rowid gives the lines back in the order insertLines wrote them.
QList<ReservationItem> linesOf(Executor& db, const QString& reservationId)
{
    return repo::records<ReservationItem>(db, kLines, repo::matching(QStringLiteral("reservation_id = ?"),
                                                                     {reservationId}, QStringLiteral("rowid ASC")));
}

// Inserts one by one in request order, because linesOf and risksOf take rowid order as the order
// of entry. Each line gets a fresh id.
void insertLines(Executor& txn, const QString& reservationId, const QList<ReservationLine>& lines)
{
    for (const ReservationLine& line : lines)
        txn.insert(kLines, ReservationItem{newId(), reservationId, line.itemId, line.itemName, line.quantity}.toMap());
}

// For refusal texts: the name on the line wins, and the stored item's name fills in only when the
// line has none. `item` may be null.
QString lineName(const ReservationLine& line, const ItemAvailability* item)
{
    return line.itemName.isEmpty() && item ? item->itemName : line.itemName;
}

// The refusals of the request's days and lines that need no read.
void requireSoundRequest(const ReservationRequest& request, const QDate& today, const std::optional<QDate>& keptFirstDay)
{
    // Tested first, because the comparisons below mean nothing for an invalid date.
    if (!request.firstDay.isValid() || !request.lastDay.isValid())
        throw RefusedChange(QStringLiteral("The return day cannot be before the pickup day."));
    // A late pickup being edited keeps its day; any day newly chosen is today or later.
    if (request.firstDay < today && request.firstDay != keptFirstDay)
        throw RefusedChange(QStringLiteral("The pickup day cannot be in the past."));
    // Equal days pass: pickup and return on the same day is a one-day reservation.
    if (request.lastDay < request.firstDay)
        throw RefusedChange(QStringLiteral("The return day cannot be before the pickup day."));
    if (request.lines.isEmpty())
        throw RefusedChange(QStringLiteral("Add at least one item."));
}

// Keeps one want per line, so an item on two lines appears twice here; guard looks quantities up
// by item id afterwards.
QList<booking::Want> wantsOf(const QList<ReservationLine>& lines)
{
    QList<booking::Want> wants;
    for (const ReservationLine& line : lines)
        wants << booking::Want{line.itemId, line.quantity};
    return wants;
}

// Runs on the write's own transaction: refuses what can never be reserved, then a shortage
// unless allowed; answers whether the reservation is saved short.
bool guard(Executor& txn, const ReservationRequest& request, const std::optional<QString>& self, const QDate& today,
           bool allowShortage)
{
    const QList<booking::Want> wants = wantsOf(request.lines);
    // `self` leaves out the hold of the reservation being edited, which is still stored at this
    // point and would otherwise compete with its own new version. create passes none.
    const QList<ItemAvailability> availability =
        booking::check(txn, booking::idsOf(wants), {request.firstDay, request.lastDay}, {self, std::nullopt}, today);
    // Keyed by item id, so lines naming the same item are judged by one figure instead of line by
    // line.
    const QHash<QString, qint64> total = booking::wanted(wants);
    for (const ReservationLine& line : request.lines) {
        const auto found = std::find_if(availability.begin(), availability.end(),
                                        [&line](const ItemAvailability& a) { return a.itemId == line.itemId; });
        // Null when the check gave no entry for the id; such a line is refused before anything
        // below reads the item.
        const ItemAvailability* item = found == availability.end() ? nullptr : &*found;
        if (!item)
            throw RefusedChange(steps::noLongerAvailable(line.itemName, std::nullopt));
        // Comes before the unit count, so a sold item is answered with the advice to remove it and
        // not with a number.
        if (item->status == ItemStatus::sold)
            throw RefusedChange(lineName(line, item) + QStringLiteral(" has been sold. Remove it from the reservation."));
        // allowShortage has no say here: wanting 5 of an item with 4 units is refused on any days,
        // while 4 of 4 goes on to the shortage check.
        if (total.value(line.itemId) > item->units)
            throw RefusedChange(lineName(line, item) + QStringLiteral(" has only ") + QString::number(item->units)
                                + QStringLiteral(" unit(s)."));
    }
    return booking::requireEnough(availability, wants, allowShortage);
}

// The reservations listed as still reserved whose days reach from `upTo` back to `since`
// (bound as upTo, since, upTo, since), found in the holding index: walking the pickup days
// instead starts at the first reservation on file. Status names from a newer program lie
// in the ranges around the known names.
QString reachingSql()
{
    // The two branches together must list the same statuses as NOT IN kNotReserved, so a change to
    // one needs the other. A name such as 'onHold' sorts between 'cancelled' and 'pickedUp' and is
    // caught by the second range. The unary plus keeps SQLite from using an index on first_day for
    // that term. AND binds tighter than OR, so each pair of bounds forms one range without
    // brackets of its own.
    return QStringLiteral(
        "r.rowid IN (SELECT rowid FROM reservations WHERE status = 'reserved' AND first_day <= ? AND last_day >= ? "
        "UNION ALL SELECT rowid FROM reservations WHERE (status < 'cancelled' OR status > 'cancelled' AND status < "
        "'pickedUp' OR status > 'pickedUp' AND status < 'reserved' OR status > 'reserved') "
        "AND +first_day <= ? AND last_day >= ?)");
}

// The pair is given twice because each branch of reachingSql has its own two markers; the order
// must follow them.
QVariantList reachingArgs(const QDate& upTo, const QDate& since)
{
    return {dayText(upTo), dayText(since), dayText(upTo), dayText(since)};
}

// `where` and `order` become part of the SQL text, so they must be fixed fragments, with values
// left as ? markers for the caller to bind. The left join keeps a reservation whose customer row
// is gone and lists it as 'Unknown'.
QString listSql(const QString& where, const QString& order)
{
    return QStringLiteral(
               "SELECT r.*, COALESCE(c.name, 'Unknown') AS customer_name, "
               "(SELECT count(*) FROM reservation_items i WHERE i.reservation_id = r.id) AS line_count "
               "FROM reservations r LEFT JOIN customers c ON c.id = r.customer_id "
               "WHERE %1 ORDER BY %2")
        .arg(where, order);
}

// Works in two passes: the rows are collected first, then one risksOf call covers those picked up
// soon and its answers are matched back by id. `sql` must come from listSql, whose two added
// columns are looked up by name.
QList<ReservationListEntry> readEntries(Executor& db, const QString& sql, const QVariantList& args, const QDate& today)
{
    QList<ReservationListEntry> result;
    RecordReader<Reservation> reservations;
    int customer = -1;
    int lines = -1;
    db.forEachResult(sql, args, [&](const ResultRow& row) {
        // The column positions are looked up on the first row and reused for the rest; -1 means
        // not yet known.
        if (customer < 0) {
            customer = row.indexOf(QLatin1String("customer_name"));
            lines = row.indexOf(QLatin1String("line_count"));
        }
        ReservationListEntry entry;
        entry.reservation = reservations(row);
        entry.customerName = row.text(customer);
        entry.lineCount = int(row.integer(lines));
        // Holds the same two values the lists are ordered by, so page can continue right after
        // this entry.
        entry.cursor = PageCursor{dayText(entry.reservation.firstDay), entry.reservation.id};
        result << entry;
    });
    // The risks of the rows picked up soon, in one read for the page.
    QStringList soon;
    // With today the 10th, a pickup on the 11th is looked up and one on the 12th is not. If none
    // qualifies, risksOf returns without reading.
    for (const ReservationListEntry& entry : result) {
        if (reservation_steps::pickedUpSoon(entry.reservation, today))
            soon << entry.reservation.id;
    }
    const QHash<QString, ReservationRisk> risks = reservation_steps::risksOf(db, soon, today);
    for (ReservationListEntry& entry : result) {
        // An entry without a match keeps its risk unset, which is what atRisk filters on.
        const auto risk = risks.constFind(entry.reservation.id);
        if (risk != risks.constEnd())
            entry.risk = *risk;
    }
    return result;
}

} // namespace

Reservation ReservationRepository::create(const ReservationRequest& request, bool allowShortage) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const QDate today = Clock::now().date();
    // No kept day, so a new reservation cannot start before today. This runs before the
    // transaction opens, since it reads nothing.
    requireSoundRequest(request, today, std::nullopt);
    Transaction txn(m_db);
    Reservation reservation;
    reservation.id = newId();
    reservation.customerId = request.customerId;
    reservation.firstDay = request.firstDay;
    reservation.lastDay = request.lastDay;
    reservation.notes = request.notes;
    // Throws on refusal, ahead of the first insert. Check and inserts share the transaction, so
    // the answer still holds when the rows are written.
    reservation.overbooked = guard(txn, request, std::nullopt, today, allowShortage);
    reservation.createdAt = Clock::now();
    reservation.updatedAt = reservation.createdAt;
    txn.insert(kReservations, reservation.toMap());
    insertLines(txn, reservation.id, request.lines);
    txn.commit();
    return reservation;
}

Reservation ReservationRepository::update(const QString& reservationId, const ReservationRequest& request,
                                          bool allowShortage) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const QDate today = Clock::now().date();
    Transaction txn(m_db);
    // Read on the write's transaction, so the state tested here is the state that gets changed.
    const std::optional<Reservation> stored = reservation_steps::find(txn, reservationId);
    // An unknown id is refused with the same message, whereas cancel passes over it silently.
    if (!stored || !stored->holdsOn(today))
        throw RefusedChange(QStringLiteral("This reservation is no longer active."));
    // Passing the stored pickup day lets a late one stand: stored for the 3rd and edited on the
    // 5th, it may keep the 3rd but not move to the 4th.
    requireSoundRequest(request, today, stored->firstDay);
    // Starting from the stored record carries over what a request does not hold, such as the
    // creation time.
    Reservation changed = *stored;
    changed.customerId = request.customerId;
    changed.firstDay = request.firstDay;
    changed.lastDay = request.lastDay;
    changed.notes = request.notes;
    changed.overbooked = guard(txn, request, stored->id, today, allowShortage);
    changed.updatedAt = Clock::now();
    repo::updateById(txn, kReservations, changed.toMap(), changed.id);
    // The old lines go only after guard has accepted the request. All are replaced, even unchanged
    // ones, so line ids do not survive an edit and must not be kept elsewhere.
    txn.remove(kLines, QStringLiteral("reservation_id = ?"), {changed.id});
    insertLines(txn, changed.id, request.lines);
    txn.commit();
    return changed;
}

void ReservationRepository::cancel(const QString& reservationId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Transaction txn(m_db);
    const std::optional<Reservation> stored = reservation_steps::find(txn, reservationId);
    if (!stored)
        return;
    // Cancelling a second time is refused too, since the status is then no longer reserved.
    if (stored->status != ReservationStatus::reserved)
        throw RefusedChange(QStringLiteral("This reservation is no longer active."));
    // Only the status and the change time are written. The lines stay, so details can still show
    // what was reserved.
    txn.update(kReservations,
               {{QStringLiteral("status"), name(ReservationStatus::cancelled)},
                {QStringLiteral("updated_at"), dates::toIso(Clock::now())}},
               QStringLiteral("id = ?"), {stored->id});
    txn.commit();
}

std::optional<ReservationWithDetails> ReservationRepository::details(const QString& reservationId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const std::optional<Reservation> reservation = reservation_steps::find(m_db, reservationId);
    if (!reservation)
        return std::nullopt;
    ReservationWithDetails result;
    result.reservation = *reservation;
    result.items = linesOf(m_db, reservation->id);
    result.customerName = steps::customerName(m_db, reservation->customerId);
    // Once picked up or cancelled it holds nothing, and its rental's own hold is no clash.
    if (reservation->status == ReservationStatus::reserved) {
        // Each item is asked about once, in line order, even when several lines name it.
        QStringList ids;
        for (const ReservationItem& line : result.items) {
            if (!ids.contains(line.itemId))
                ids << line.itemId;
        }
        result.availability = booking::check(m_db, ids, {reservation->firstDay, reservation->lastDay},
                                             {reservation->id, std::nullopt}, Clock::now().date());
    }
    // pickedUpAt stays unset when the rental row is missing or its start date cannot be parsed;
    // the rest of the details are still returned.
    if (reservation->rentalId) {
        const Rows rows = m_db.rawQuery(QStringLiteral("SELECT start_date FROM rentals WHERE id = ?"), {*reservation->rentalId});
        if (!rows.isEmpty()) {
            if (const auto start = dates::parseIso(rows.first().value(QStringLiteral("start_date")).toString()))
                result.pickedUpAt = LocalDateTime(*start);
        }
    }
    return result;
}

// The tabs divide the reservations by day and status. One still reserved from the 3rd to the 5th
// is under upcoming on the 2nd, under pickups from the 3rd through the 5th, and under closed from
// the 6th.
QList<ReservationListEntry> ReservationRepository::page(ReservationListTab tab, const QDate& today,
                                                        const std::optional<PageCursor>& after, int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QString where;
    QVariantList args;
    const bool descending = tab == ReservationListTab::closed;
    switch (tab) {
    case ReservationListTab::upcoming:
        where = QStringLiteral("r.status NOT IN %1 AND r.first_day > ?").arg(kNotReserved);
        args << dayText(today);
        break;
    case ReservationListTab::pickups:
        where = reachingSql();
        args << reachingArgs(today, today);
        break;
    // The brackets matter: the cursor condition is appended with AND, which would otherwise bind
    // to the last_day test alone.
    case ReservationListTab::closed:
        where = QStringLiteral("(r.status IN %1 OR r.last_day < ?)").arg(kNotReserved);
        args << dayText(today);
        break;
    }
    // Compares day and id as a pair, in the direction of the sort, so reservations sharing a
    // pickup day are neither repeated nor skipped at a page border.
    if (after) {
        where += descending ? QStringLiteral(" AND (r.first_day, r.id) < (?, ?)") : QStringLiteral(" AND (r.first_day, r.id) > (?, ?)");
        args << after->key << after->id;
    }
    // Bound last because LIMIT holds the last marker of the statement.
    args << limit;
    const QString order = descending ? QStringLiteral("r.first_day DESC, r.id DESC") : QStringLiteral("r.first_day ASC, r.id ASC");
    return readEntries(m_db, listSql(where, order) + QStringLiteral(" LIMIT ?"), args, today);
}

QList<ReservationListEntry> ReservationRepository::atRisk(const QDate& today) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // Pickup by tomorrow and return today or later covers the days pickedUpSoon accepts, so late
    // pickups are included. There is no limit: all candidates are read, then those without a risk
    // are dropped.
    QList<ReservationListEntry> entries = readEntries(
        m_db, listSql(reachingSql(), QStringLiteral("r.first_day ASC, r.id ASC")), reachingArgs(today.addDays(1), today), today);
    entries.removeIf([](const ReservationListEntry& entry) { return !entry.risk; });
    return entries;
}

QList<ItemAvailability> ReservationRepository::availability(const std::optional<QStringList>& itemIds,
                                                            const DayStretch& stretch,
                                                            const std::optional<QString>& excludeReservation,
                                                            const QDate& today) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return booking::check(m_db, itemIds, stretch, {excludeReservation, std::nullopt}, today);
}

// Works from the given item alone without touching the database, so it needs no database thread.
ItemAvailability ReservationRepository::availabilityOf(const InventoryItem& item, const DayStretch& stretch)
{
    return booking::withoutHolds(item.id, item.name, item.quantity, item.status, stretch);
}

QList<ItemDay> ReservationRepository::itemDays(const QString& itemId, const QDate& firstDay, const QDate& today,
                                               int count) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // booking::days takes the count before today, the reverse of this method's own order.
    return booking::days(m_db, itemId, firstDay, count, today);
}

} // namespace tallimor

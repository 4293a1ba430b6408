#include "data/repositories/booking.h"

#include "data/repositories/day_rule.h"
#include "data/repositories/shortage_refused.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace tallimor::booking {
namespace {

struct ItemFacts {
    QString id;
    QString name;
    qint64 units = 1;
    ItemStatus status = ItemStatus::available;
};

ItemFacts factsOf(const QString& id, const QString& name, qint64 quantity, ItemStatus status)
{
    return {id, name, std::max<qint64>(quantity, 1), status};
}

// "?, ?, ?" for an IN list, with the ids appended to `args`.
QString placeholders(const QStringList& ids, QVariantList& args)
{
    QStringList marks;
    for (const QString& id : ids) {
        marks << QStringLiteral("?");
        args << id;
    }
    return marks.join(QStringLiteral(", "));
}

QDate dayOf(const QString& text)
{
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QList<ItemFacts> readItems(Executor& executor, const QStringList& itemIds)
{
    QList<ItemFacts> items;
    // In batches, so a long list stays within SQLite's bound arguments.
    for (qsizetype from = 0; from < itemIds.size(); from += 500) {
        const QStringList batch = itemIds.mid(from, 500);
        QVariantList args;
        const QString sql = QStringLiteral("SELECT id, name, quantity, status FROM inventory_items WHERE id IN (%1)")
                                .arg(placeholders(batch, args));
        executor.forEachResult(sql, args, [&](const ResultRow& row) {
            items << factsOf(row.text(0), row.text(1), row.kind(2) == ResultRow::Kind::Integer ? row.integer(2) : 1,
                             enumFromName<ItemStatus>(row.utf8(3)));
        });
    }
    // In the order asked, each item once.
    QHash<QString, ItemFacts> byId;
    for (const ItemFacts& item : items)
        byId.insert(item.id, item);
    QList<ItemFacts> ordered;
    QSet<QString> seen;
    for (const QString& id : itemIds) {
        const auto found = byId.constFind(id);
        if (found != byId.constEnd() && !seen.contains(id)) {
            seen.insert(id);
            ordered << *found;
        }
    }
    return ordered;
}

// The holds read, by item, and each holder's customer id.
struct Holds {
    QHash<QString, QList<Hold>> byItem;
    QHash<QString, QString> customerOf;
};

// Both reads give the item, the quantity, the holder and (sixth) the customer's id; the
// name is read later, for the holds a check answers with (nameHolds).
Hold holdFrom(const ResultRow& row, HoldSource source, Holds& holds)
{
    Hold hold;
    hold.source = source;
    hold.itemId = row.text(0);
    hold.quantity = row.kind(1) == ResultRow::Kind::Integer ? row.integer(1) : 1;
    hold.holderId = row.text(2);
    if (!holds.customerOf.contains(hold.holderId))
        holds.customerOf.insert(hold.holderId, row.text(5));
    return hold;
}

// The customers' names of the clashing and touching holds, in place of the ids the reads
// left there: most holds of a large shop lie apart from the stretch asked, and reading
// every holder's name cost more than the rest of the check.
void nameHolds(Executor& executor, const QHash<QString, QString>& customerOf, QList<ItemAvailability>& result)
{
    QStringList ids;
    QSet<QString> seen;
    for (const ItemAvailability& item : result) {
        for (const QList<Hold>* holds : {&item.clashes, &item.touches}) {
            for (const Hold& hold : *holds) {
                const QString id = customerOf.value(hold.holderId);
                if (!seen.contains(id)) {
                    seen.insert(id);
                    ids << id;
                }
            }
        }
    }
    QHash<QString, QString> names;
    for (qsizetype from = 0; from < ids.size(); from += 500) {
        QVariantList args;
        const QString sql = QStringLiteral("SELECT id, name FROM customers WHERE id IN (%1)")
                                .arg(placeholders(ids.mid(from, 500), args));
        executor.forEachResult(sql, args, [&](const ResultRow& row) {
            if (row.kind(1) != ResultRow::Kind::Null)
                names.insert(row.text(0), row.text(1));
        });
    }
    const QString unknown = QStringLiteral("Unknown");
    for (ItemAvailability& item : result) {
        for (QList<Hold>* holds : {&item.clashes, &item.touches}) {
            for (Hold& hold : *holds)
                hold.customerName = names.value(customerOf.value(hold.holderId), unknown);
        }
    }
}

// Holds of reservations still reserved whose days reach the stretch (coarse by days; the
// half-day rule decides later). A reservation whose return day has passed holds nothing.
void readReservationHolds(Executor& executor, const std::optional<QStringList>& itemIds, const DayStretch& stretch,
                          const Excluded& excluded, const QDate& today, Holds& holds)
{
    QVariantList args{stretch.last.toString(Qt::ISODate), std::max(stretch.first, today).toString(Qt::ISODate),
                      excluded.reservationId.value_or(QString())};
    if (itemIds) {
        for (const QString& id : *itemIds)
            args << id;
    }
    const QString sql = reservationHoldsSql(itemIds ? int(itemIds->size()) : -1);
    executor.forEachResult(sql, args, [&](const ResultRow& row) {
        Hold hold = holdFrom(row, HoldSource::reservation, holds);
        hold.firstDay = dayOf(row.text(3));
        hold.lastDay = dayOf(row.text(4));
        hold.dueDay = hold.lastDay;
        if (hold.firstDay.isValid() && hold.lastDay.isValid())
            holds.byItem[hold.itemId] << hold;
    });
}

// Every line of an active rental: what is out now, and from the day it went out to its due
// day, or to today while it is overdue, what it holds.
void readRentalHolds(Executor& executor, const std::optional<QStringList>& itemIds, const QDate& today,
                     Holds& holds)
{
    QVariantList args;
    if (itemIds) {
        for (const QString& id : *itemIds)
            args << id;
    }
    executor.forEachResult(rentalHoldsSql(itemIds ? int(itemIds->size()) : -1), args, [&](const ResultRow& row) {
        Hold hold = holdFrom(row, HoldSource::rental, holds);
        const QDate start = dayOf(row.text(3));
        const QDate due = dayOf(row.text(4));
        // A rental whose dates cannot be read is still out: it holds from today.
        hold.firstDay = start.isValid() ? start : today;
        hold.dueDay = due.isValid() ? due : today;
        hold.overdue = hold.dueDay < today;
        hold.lastDay = std::max({hold.dueDay, today, hold.firstDay});
        holds.byItem[hold.itemId] << hold;
    });
}

bool earlier(const Hold& a, const Hold& b)
{
    return std::tie(a.firstDay, a.lastDay, a.holderId) < std::tie(b.firstDay, b.lastDay, b.holderId);
}

ItemAvailability assess(const ItemFacts& item, const QList<Hold>& all, const DayStretch& stretch,
                        const Excluded& excluded)
{
    ItemAvailability result;
    result.itemId = item.id;
    result.itemName = item.name;
    result.status = item.status;
    result.units = item.units;
    QList<Hold> counted;
    for (const Hold& hold : all) {
        if (hold.source == HoldSource::rental) {
            result.outNow += hold.quantity;
            if (hold.overdue && (!result.overdueSince || hold.dueDay < *result.overdueSince))
                result.overdueSince = hold.dueDay;
            if (excluded.rentalId && hold.holderId == *excluded.rentalId)
                continue;
        }
        switch (meet({hold.firstDay, hold.lastDay}, stretch)) {
        case Meeting::clash:
            result.clashes << hold;
            counted << hold;
            break;
        case Meeting::touch:
            result.touches << hold;
            break;
        case Meeting::apart:
            break;
        }
    }
    std::sort(result.clashes.begin(), result.clashes.end(), earlier);
    std::sort(result.touches.begin(), result.touches.end(), earlier);
    const Peak most = peak(counted, stretch);
    result.free = std::max<qint64>(item.units - most.held, 0);
    result.tightestDay = most.day;

    switch (item.status) {
    case ItemStatus::sold:
        result.warnings << AvailabilityWarning::sold;
        break;
    case ItemStatus::unavailable:
        result.warnings << AvailabilityWarning::inRepair;
        break;
    case ItemStatus::forSale:
        result.warnings << AvailabilityWarning::forSale;
        break;
    case ItemStatus::available:
    case ItemStatus::rented:
        break;
    }
    if (result.overdueSince)
        result.warnings << AvailabilityWarning::stillOutOverdue;
    return result;
}

} // namespace

ItemAvailability withoutHolds(const QString& itemId, const QString& itemName, qint64 quantity, ItemStatus status,
                              const DayStretch& stretch)
{
    return assess(factsOf(itemId, itemName, quantity, status), {}, stretch, {});
}

QString reservationHoldsSql(int itemCount)
{
    QString items;
    if (itemCount >= 0) {
        // Numbered after the three day and self bounds, so both branches bind the same ids.
        QStringList marks;
        for (int i = 0; i < itemCount; ++i)
            marks << QStringLiteral("?%1").arg(i + 4);
        items = QStringLiteral(" AND li.item_id IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    // A status name from a newer program reads as reserved and so holds too; such rows are
    // rare, so their own branch may walk an index.
    const QString branch = QStringLiteral(
        "SELECT li.item_id, li.quantity, r.id, r.first_day, r.last_day, r.customer_id "
        "FROM reservations r JOIN reservation_items li ON li.reservation_id = r.id "
        "WHERE %1 AND r.first_day <= ?1 AND r.last_day >= ?2 AND r.id <> ?3");
    return branch.arg(QStringLiteral("r.status = 'reserved'")) + items + QStringLiteral(" UNION ALL ")
        + branch.arg(QStringLiteral("r.status NOT IN ('reserved', 'pickedUp', 'cancelled')")) + items;
}

QString rentalHoldsSql(int itemCount)
{
    QString sql = QStringLiteral(
        "SELECT ri.item_id, ri.quantity, r.id, substr(r.start_date, 1, 10), substr(r.due_date, 1, 10), r.customer_id "
        "FROM rentals r JOIN rental_items ri ON ri.rental_id = r.id "
        "WHERE r.status = 'active'");
    if (itemCount >= 0) {
        QStringList marks;
        for (int i = 0; i < itemCount; ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral(" AND ri.item_id IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    return sql;
}

QList<ItemAvailability> check(Executor& executor, const std::optional<QStringList>& itemIds,
                              const DayStretch& stretch, const Excluded& excluded, const QDate& today)
{
    if (itemIds && itemIds->isEmpty())
        return {};
    Holds holds;
    readReservationHolds(executor, itemIds, stretch, excluded, today, holds);
    readRentalHolds(executor, itemIds, today, holds);
    // Without names, only the items someone holds: reading every item of a large shop costs
    // more than the picker may wait, and it has the rest already.
    QStringList held = itemIds.value_or(QStringList());
    if (!itemIds) {
        held = holds.byItem.keys();
        std::sort(held.begin(), held.end());
    }
    const QList<ItemFacts> items = readItems(executor, held);
    QList<ItemAvailability> result;
    result.reserve(items.size());
    for (const ItemFacts& item : items)
        result << assess(item, holds.byItem.value(item.id), stretch, excluded);
    nameHolds(executor, holds.customerOf, result);
    return result;
}

QHash<QString, qint64> wanted(const QList<Want>& wants)
{
    QHash<QString, qint64> total;
    for (const Want& want : wants)
        total[want.itemId] += want.quantity;
    return total;
}

QList<ItemAvailability> shortages(const QList<ItemAvailability>& availability, const QList<Want>& wants)
{
    const QHash<QString, qint64> total = wanted(wants);
    QList<ItemAvailability> result;
    for (const ItemAvailability& item : availability) {
        if (!item.enoughFor(total.value(item.itemId)))
            result << item;
    }
    return result;
}

bool requireEnough(const QList<ItemAvailability>& availability, const QList<Want>& wants, bool allowShortage)
{
    const QList<ItemAvailability> short_ = shortages(availability, wants);
    if (!short_.isEmpty() && !allowShortage)
        throw ShortageRefused(short_);
    return !short_.isEmpty();
}

QStringList idsOf(const QList<Want>& wants)
{
    QStringList ids;
    for (const Want& want : wants) {
        if (!ids.contains(want.itemId))
            ids << want.itemId;
    }
    return ids;
}

QList<ItemDay> days(Executor& executor, const QString& itemId, const QDate& firstDay, int count, const QDate& today)
{
    const QStringList ids{itemId};
    const QList<ItemFacts> items = readItems(executor, ids);
    if (items.isEmpty() || count <= 0)
        return {};
    const DayStretch whole{firstDay, firstDay.addDays(count - 1)};
    Holds holds;
    readReservationHolds(executor, ids, whole, {}, today, holds);
    readRentalHolds(executor, ids, today, holds);
    const QList<Hold> all = holds.byItem.value(itemId);
    QList<Hold> rentals;
    QList<Hold> reservations;
    for (const Hold& hold : all)
        (hold.source == HoldSource::rental ? rentals : reservations) << hold;
    const qint64 units = items.first().units;
    QList<ItemDay> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDate day = firstDay.addDays(i);
        const DayStretch one{day, day};
        ItemDay cell;
        cell.day = day;
        cell.units = units;
        cell.heldByRentals = peak(rentals, one).held;
        cell.heldByReservations = peak(reservations, one).held;
        cell.free = std::max<qint64>(units - peak(all, one).held, 0);
        result << cell;
    }
    return result;
}

} // namespace tallimor::booking

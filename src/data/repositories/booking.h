#pragma once
// The one availability rule. Every write that adds or lengthens a hold calls check inside
// its own transaction, after its rows are locked, so two counters cannot both take the last
// unit; screens call it outside a transaction for display only.
#include "data/executor.h"
#include "data/models/availability.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <optional>

namespace tallimor::booking {

// Holds left out of a check: the reservation being edited or picked up, the rental being
// extended.
struct Excluded {
    std::optional<QString> reservationId;
    std::optional<QString> rentalId;
};

// Per item asked, in the order asked: its units, free units over `stretch`, the holds
// clashing with it and touching it, and its warnings, as they stand on `today`. Items no
// longer on file are left out. When none are named: every item someone holds (a reservation
// still reserved that reaches the stretch, or an active rental), by id; any other item is
// wholly free, as withoutHolds says from its own row.
QList<ItemAvailability> check(Executor& executor, const std::optional<QStringList>& itemIds,
                              const DayStretch& stretch, const Excluded& excluded, const QDate& today);
// An item nobody holds: all its units free, its status's warnings.
ItemAvailability withoutHolds(const QString& itemId, const QString& itemName, qint64 quantity, ItemStatus status,
                              const DayStretch& stretch);

// The two reads of holds, for `itemCount` items (every item when negative): the reservations
// still reserved that reach some days, bound as (last day, first day, reservation left out,
// item ids…), and the lines of every active rental, bound as (item ids…).
QString reservationHoldsSql(int itemCount);
QString rentalHoldsSql(int itemCount);

// One item a write asks for.
struct Want {
    QString itemId;
    qint64 quantity = 1;
};
// The item ids of the wants, each once, in order.
QStringList idsOf(const QList<Want>& wants);
// Each item wanted by several lines counts their sum.
QHash<QString, qint64> wanted(const QList<Want>& wants);
// The items of `availability` with fewer free units than wanted.
QList<ItemAvailability> shortages(const QList<ItemAvailability>& availability, const QList<Want>& wants);
// Throws ShortageRefused with the short items unless allowShortage; answers whether any is short.
bool requireEnough(const QList<ItemAvailability>& availability, const QList<Want>& wants, bool allowShortage);

// `count` days of one item from `firstDay`, each as a one-day stretch.
QList<ItemDay> days(Executor& executor, const QString& itemId, const QDate& firstDay, int count,
                    const QDate& today);

} // namespace tallimor::booking

/*
 * Words and colours for reservations and item availability: list chips, subtitles, availability
 * lines and shortage messages. Everything is computed from the arguments, with today passed in
 * rather than read from the clock. The availability and shortage texts share namedHold to pick
 * which clash to mention, so they agree on whom they name. availabilityLine flattens the result of
 * availabilityLines into plain text.
 */
#include "features/parts/reservation_texts.h"

#include "core/dates.h"
#include "data/models/reservation_list_entry.h"

#include <QStringList>

namespace tallimor {
namespace {

constexpr auto kGreen = ColorRole::of(ItemStatus::available);      // #2E7D32
constexpr auto kRed = ColorRole::of(InvoiceStatus::overdue);       // #C62828
constexpr auto kOrange = ColorRole::of(ItemStatus::unavailable);   // #EF6C00
constexpr auto kBlue = ColorRole::of(ColorRole::Kind::Info);       // #1565C0
constexpr auto kOutline = ColorRole::of(ColorRole::Kind::Outline);

// Whether the reservation still claims its items. The last day counts: one ending on the 14th
// holds on the 14th and no longer on the 15th.
bool holds(const Reservation& reservation, const QDate& today)
{
    return reservation.status == ReservationStatus::reserved && reservation.lastDay >= today;
}

// The hold to name for a shortage: a reservation before a rental, the earliest first.
const Hold* namedHold(const ItemAvailability& availability)
{
    // Takes the first match in list order, so the earliest is named only as long as clashes is
    // sorted by date. The pointer returned points into availability and must not outlive it.
    for (const Hold& hold : availability.clashes) {
        if (hold.source == HoldSource::reservation)
            return &hold;
    }
    return availability.clashes.isEmpty() ? nullptr : &availability.clashes.first();
}

QString outWith(const Hold& hold)
{
    return QStringLiteral("Out with %1 until %2").arg(hold.customerName, shortDay(hold.lastDay));
}

QString freeOf(const ItemAvailability& availability)
{
    return QStringLiteral("%1 of %2 free").arg(availability.free).arg(availability.units);
}

} // namespace

QString shortDay(const QDate& day) { return dates::formatDayMonth(QDateTime(day, QTime(0, 0))); }

QString dayRange(const QDate& first, const QDate& last)
{
    if (first == last)
        return shortDay(first);
    return shortDay(first) + QStringLiteral(" \u2013 ") + shortDay(last);
}

ToneText reservationChip(const Reservation& reservation, const QDate& today)
{
    // Overbooking hides the stage, but only while the reservation holds; a cancelled or past one
    // shows its stage even with the flag still set.
    if (reservation.overbooked && holds(reservation, today))
        return {QStringLiteral("Overbooked"), kRed};
    const ReservationStage stage = reservation.stageOn(today);
    switch (stage) {
    case ReservationStage::pickupToday: return {label(stage), kBlue};
    case ReservationStage::pickupLate: return {label(stage), kOrange};
    case ReservationStage::pickedUp: return {label(stage), kGreen};
    case ReservationStage::upcoming:
    case ReservationStage::missed:
    case ReservationStage::cancelled: return {label(stage), kOutline};
    }
    return {label(stage), kOutline};
}

bool reservationWarns(const ReservationListEntry& entry, const QDate& today)
{
    // A risk warns by itself, whereas the overbooked flag counts only while the reservation holds.
    return (entry.reservation.overbooked && holds(entry.reservation, today)) || entry.risk.has_value();
}

QString reservationSubtitle(int lineCount, const QDate& first, const QDate& last)
{
    return QString::number(lineCount) + QStringLiteral(" item(s) \u2022 ") + dayRange(first, last);
}

AvailabilityLines availabilityLines(const ItemAvailability& availability, qint64 quantity, const DayStretch& stretch)
{
    AvailabilityLines lines;
    const Hold* clash = namedHold(availability);
    // With a single unit, a count would say little, so the holder is named instead, always in red.
    // Several units fall through to the count.
    if (availability.units == 1 && clash) {
        lines.main = {clash->source == HoldSource::rental
                          ? outWith(*clash)
                          : QStringLiteral("Booked: %1, %2").arg(clash->customerName, dayRange(clash->firstDay, clash->lastDay)),
                      kRed};
    } else if (availability.free >= availability.units && availability.clashes.isEmpty()) {
        lines.main = {QStringLiteral("Free"), kGreen};
    } else {
        // Colour depends on the quantity asked for: with 2 of 5 free, asking for 2 is green and
        // asking for 3 is red.
        lines.main = {freeOf(availability), availability.free >= quantity ? kGreen : kRed};
    }

    if (!availability.touches.isEmpty()) {
        // The day both use: one gives the item back the morning the other takes it.
        const Hold& touch = availability.touches.first();
        // For a stretch from the 10th to the 12th, a hold ending on the 10th shares the 10th;
        // otherwise the hold is taken to begin on the last day, and its first day, the 12th, is
        // shared. Only the first touch is noted.
        const QDate shared = touch.lastDay == stretch.first ? touch.lastDay : touch.firstDay;
        lines.notes.append({QStringLiteral("Back the same day (%1)").arg(shortDay(shared)), kOutline});
    }
    // The date is checked along with the flag because it is optional and dereferenced below.
    if (availability.has(AvailabilityWarning::stillOutOverdue) && availability.overdueSince)
        lines.notes.append(
            {QStringLiteral("Still out: due back %1 (overdue)").arg(shortDay(*availability.overdueSince)), kOrange});
    if (availability.has(AvailabilityWarning::inRepair))
        lines.notes.append({QStringLiteral("In repair now"), kOrange});
    if (availability.has(AvailabilityWarning::forSale))
        lines.notes.append({QStringLiteral("For sale"), kOutline});
    if (availability.has(AvailabilityWarning::sold))
        lines.notes.append({availability.itemName + QStringLiteral(" has been sold"), kRed});
    return lines;
}

QString availabilityLine(const ItemAvailability& availability, qint64 quantity, const DayStretch& stretch)
{
    const AvailabilityLines lines = availabilityLines(availability, quantity, stretch);
    // The main text comes first and the notes keep their order, as in "2 of 5 free • In repair
    // now"; the colours are dropped.
    QStringList parts{lines.main.text};
    for (const ToneText& note : lines.notes)
        parts.append(note.text);
    return parts.join(QStringLiteral(" \u2022 "));
}

QString notEnoughFreeMessage(const QList<ItemAvailability>& shortages)
{
    QStringList lines;
    for (const ItemAvailability& item : shortages) {
        QString line = QStringLiteral("%1: %2 on %3").arg(item.itemName, freeOf(item), shortDay(item.tightestDay));
        // Without a clash to name, the line ends after the count and the tightest day.
        if (const Hold* hold = namedHold(item)) {
            line += hold->source == HoldSource::rental
                        ? QStringLiteral(" (out with %1 until %2)").arg(hold->customerName, shortDay(hold->lastDay))
                        : QStringLiteral(" (reserved by %1, %2)")
                              .arg(hold->customerName, dayRange(hold->firstDay, hold->lastDay));
        }
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString reservedForSomeoneElseMessage(const QList<ItemAvailability>& shortages)
{
    QStringList lines;
    for (const ItemAvailability& item : shortages) {
        const Hold* hold = namedHold(item);
        // Only a single unit held by a reservation can be called reserved for someone. Since
        // namedHold prefers reservations, a rental turns up here only when no reservation clashes,
        // and it gets the count instead.
        if (item.units == 1 && hold && hold->source == HoldSource::reservation)
            lines.append(QStringLiteral("%1 is reserved for %2, %3.")
                             .arg(item.itemName, hold->customerName, dayRange(hold->firstDay, hold->lastDay)));
        else
            lines.append(QStringLiteral("%1: %2 on %3.").arg(item.itemName, freeOf(item), shortDay(item.tightestDay)));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tallimor

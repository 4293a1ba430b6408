#pragma once
#include "data/models/availability.h"
#include "data/models/reservation.h"
#include "widgets/color_role.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tallimor {

struct ReservationListEntry;

// The words and colours the reservation screens share. Pure: list rows build them on the
// database thread.

// A line of text and the colour it is shown in.
struct ToneText {
    QString text;
    ColorRole tone;

    bool operator==(const ToneText&) const = default;
};

// "Sat, May 3".
QString shortDay(const QDate& day);
// "Sat, May 3 – Mon, May 5", or one day when they are the same.
QString dayRange(const QDate& first, const QDate& last);

// The status chip of a reservation on `today`: "Overbooked" while an overbooked one still
// holds, else its stage ("Reserved", "Pickup today", "Pickup late", "Missed", "Picked up",
// "Cancelled").
ToneText reservationChip(const Reservation& reservation, const QDate& today);
// Whether the row leads with a red warning: overbooked while it holds, or at risk.
bool reservationWarns(const ReservationListEntry& entry, const QDate& today);
// "2 item(s) • Sat, May 3 – Mon, May 5".
QString reservationSubtitle(int lineCount, const QDate& first, const QDate& last);

// What an item offers for the chosen days, as the editor's lines, the picker's tiles and the
// detail's lines show it: the main line ("Free", "3 of 5 free", "Booked: …", "Out with …")
// and the notes under it ("Back the same day (…)", "Still out: …", "In repair now", "For
// sale", "<item> has been sold").
struct AvailabilityLines {
    ToneText main;
    QList<ToneText> notes;
};
AvailabilityLines availabilityLines(const ItemAvailability& availability, qint64 quantity, const DayStretch& stretch);
// Both in one line with " • ", for a tile's subtitle.
QString availabilityLine(const ItemAvailability& availability, qint64 quantity, const DayStretch& stretch);

// The "Not enough free" dialog: one line per short item, "<item>: <free> of <units> free on
// <day> (reserved by <customer>, <first> – <last>)" or "(out with <customer> until <day>)".
QString notEnoughFreeMessage(const QList<ItemAvailability>& shortages);
// The "Reserved for someone else" dialog of a check-out or extension: "<item> is reserved
// for <customer>, <first> – <last>." for an item of one unit, else "<item>: <free> of
// <units> free on <day>.".
QString reservedForSomeoneElseMessage(const QList<ItemAvailability>& shortages);

} // namespace tallimor

/*
 * Builds the row data for one reservation and keeps nothing itself; the caller's `today` decides
 * both the warning and the chip, so a row cannot mix two dates.
 */
#include "features/reservations/reservation_tile.h"

#include "data/models/reservation_list_entry.h"
#include "features/parts/reservation_texts.h"

namespace tallimor {

CardTile reservationTile(const ReservationListEntry& entry, const QDate& today)
{
    const Reservation& reservation = entry.reservation;
    const bool warns = reservationWarns(entry, today);
    const ToneText chip = reservationChip(reservation, today);
    CardTile tile;
    tile.id = reservation.id;
    tile.title = entry.customerName;
    tile.subtitle = reservationSubtitle(entry.lineCount, reservation.firstDay, reservation.lastDay);
    // One flag picks icon and accent together, so the two cannot disagree.
    tile.leadingIcon = warns ? QStringLiteral("warning") : QStringLiteral("event");
    tile.accent = warns ? ColorRole::of(InvoiceStatus::overdue) : ColorRole::of(ColorRole::Kind::Info);
    tile.trailing = CardTile::Trailing::Chip;
    tile.trailingText = chip.text;
    tile.trailingTone = chip.tone;
    return tile;
}

} // namespace tallimor

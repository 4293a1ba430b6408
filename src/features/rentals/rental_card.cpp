/*
 * Turns one list entry into the tile that the rental list draws. Two separate tests shape it:
 * whether the rental is overdue picks the icon and colours, and whether it is active picks the
 * trailing part.
 */
#include "features/rentals/rental_card.h"

#include "data/models/rental_list_entry.h"
#include "features/rentals/rental_texts.h"

namespace tallimor {

CardTile rentalCardTile(const RentalListEntry& entry)
{
    const Rental& rental = entry.rental;
    const bool overdue = rental.isOverdue();
    CardTile tile;
    tile.id = rental.id;
    tile.title = entry.customerName;
    tile.subtitle = rentalCardSubtitle(rental, entry.lineCount);
    tile.leadingIcon = overdue ? QStringLiteral("warning") : QStringLiteral("event_repeat");
    // The overdue red (#C62828) is the one overdue invoices wear.
    const ColorRole overdueRed = ColorRole::of(InvoiceStatus::overdue);
    tile.accent = overdue ? overdueRed : ColorRole::of(ColorRole::Kind::Info);
    if (overdue)
        tile.subtitleTone = overdueRed;
    // Independent of the overdue test: a rental both overdue and active gets the red accent
    // together with "Return".
    if (rental.status == RentalStatus::active) {
        tile.trailing = CardTile::Trailing::Action;
        tile.trailingText = QStringLiteral("Return");
    } else {
        tile.trailing = CardTile::Trailing::Chip;
        tile.trailingText = label(rental.status);
        tile.trailingTone = ColorRole::of(ColorRole::Kind::Outline);
    }
    return tile;
}

} // namespace tallimor

/*
 * Turns one list entry into the card that shows it, reading nothing but the entry's invoice.
 */
#include "features/invoices/invoice_tiles.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/models/invoice_list_entry.h"

namespace tallimor {

CardTile invoiceTile(const InvoiceListEntry& entry)
{
    const Invoice& invoice = entry.invoice;
    // Derived once for the accent, the chip's text and its tone, so the three agree with each
    // other.
    const InvoiceStatus status = invoice.deriveStatus();
    CardTile tile;
    tile.id = invoice.id;
    tile.title = invoice.number;
    // The source as stored ("rental", "sale", "manual"), not a label.
    tile.subtitle = name(invoice.source) + QStringLiteral(" \u2022 due ") + dates::formatDate(invoice.dueDate);
    tile.accent = ColorRole::of(status);
    tile.amount = Money::format(invoice.totalCents);
    tile.trailing = CardTile::Trailing::Chip;
    tile.trailingText = label(status);
    tile.trailingTone = ColorRole::of(status);
    return tile;
}

} // namespace tallimor

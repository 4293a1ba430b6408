#pragma once
#include "widgets/card_tile.h"

namespace tallimor {

struct InvoiceListEntry;

// An invoice's card in the list: number, source and due date, total above the status it
// derives to.
CardTile invoiceTile(const InvoiceListEntry& entry);

} // namespace tallimor

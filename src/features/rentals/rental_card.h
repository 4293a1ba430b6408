#pragma once
#include "widgets/card_tile.h"

namespace tallimor {

struct RentalListEntry;

// A rental's card in the list: a repeat badge in blue (a red warning when overdue), the
// customer's name, the line count and due day (red when overdue), and "Return" on an active
// rental or its status chip otherwise.
CardTile rentalCardTile(const RentalListEntry& entry);

} // namespace tallimor

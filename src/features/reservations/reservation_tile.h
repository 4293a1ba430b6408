#pragma once
#include "widgets/card_tile.h"

#include <QDate>

namespace tallimor {

struct ReservationListEntry;

// A reservation's row: an event badge in blue (a red warning when overbooked or at risk),
// the customer, the line count and days, and its status chip, as they stand on `today`.
CardTile reservationTile(const ReservationListEntry& entry, const QDate& today);

} // namespace tallimor

#pragma once
#include "widgets/avatar.h"
#include "widgets/card_tile.h"

namespace tallimor {

struct Customer;
struct CustomerWithBalance;

// Business name, phone and e-mail, each only when present, joined by "  •  ".
QString customerSubtitle(const Customer& customer);

// The "Owes …" pill text for a balance of at least one cent, else empty (no pill).
QString balanceBadgeText(qint64 balanceCents);

// A customer's row in the list: letter avatar, name, contact line and the balance pill.
CardTile customerTile(const CustomerWithBalance& entry);

} // namespace tallimor

#pragma once
#include "widgets/card_tile.h"

namespace tallimor {

struct Customer;
struct CustomerWithBalance;

// The avatar's letter: the first user-perceived character of the name (a whole grapheme
// cluster, so an accented letter or an emoji stays in one piece), upper-cased; "?" for an
// empty name.
QString avatarLetter(const QString& name);

// Business name, phone and e-mail, each only when present, joined by "  •  ".
QString customerSubtitle(const Customer& customer);

// The "Owes …" pill text for a balance of at least one cent, else empty (no pill).
QString balanceBadgeText(qint64 balanceCents);

// A customer's row in the list: letter avatar, name, contact line and the balance pill.
CardTile customerTile(const CustomerWithBalance& entry);

} // namespace tallimor

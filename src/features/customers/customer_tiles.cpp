/*
 * Turns a customer and their balance into the tile shown in the list. The text helpers return an
 * empty string when there is nothing to show, and customerTile() relies on that to leave the pill
 * out.
 */
#include "features/customers/customer_tiles.h"

#include "core/money.h"
#include "data/repositories/customer_repository.h"

#include <QStringList>

namespace tallimor {

QString customerSubtitle(const Customer& customer)
{
    QStringList parts;
    for (const QString& part : {customer.businessName, customer.phone, customer.email}) {
        // Empty parts are dropped before joining, so a customer with only a phone gets no stray
        // bullet.
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral("  \u2022  "));
}

QString balanceBadgeText(qint64 balanceCents)
{
    // Zero and negative balances both stop here; 1 is the first amount with a pill.
    if (balanceCents < 1)
        return {};
    return QStringLiteral("Owes ") + Money::format(balanceCents);
}

CardTile customerTile(const CustomerWithBalance& entry)
{
    CardTile tile;
    tile.id = entry.customer.id;
    tile.title = entry.customer.name;
    tile.subtitle = customerSubtitle(entry.customer);
    tile.leadingText = avatarLetter(entry.customer.name);
    const QString owes = balanceBadgeText(entry.balanceCents);
    if (!owes.isEmpty()) {
        tile.trailing = CardTile::Trailing::Pill;
        tile.trailingText = owes;
        tile.trailingTone = ColorRole::of(ColorRole::Kind::Danger);
    }
    return tile;
}

} // namespace tallimor

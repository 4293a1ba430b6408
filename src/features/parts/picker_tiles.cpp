/*
 * Turns customer and item records into the tiles the choosing sheets list. The item variants
 * differ only in their subtitle; one helper fills in id and title, so a chosen tile identifies its
 * record the same way on every item sheet.
 */
#include "features/parts/picker_tiles.h"

#include "core/money.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"

namespace tallimor {
namespace {

CardTile itemChoiceTile(const InventoryItem& item, QString subtitle)
{
    CardTile tile;
    tile.id = item.id;
    tile.title = item.name;
    tile.subtitle = std::move(subtitle);
    return tile;
}

} // namespace

CardTile customerChoiceTile(const Customer& customer)
{
    CardTile tile;
    tile.id = customer.id;
    tile.title = customer.name;
    tile.subtitle = customer.businessName;
    return tile;
}

QString rentalOfferSubtitle(const InventoryItem& item)
{
    QString text = Money::format(item.rentalRateCents) + QLatin1Char(' ') + label(item.rateUnit);
    // Deposits of 0 or less add nothing; one cent is the smallest shown.
    if (item.depositCents >= 1)
        text += QStringLiteral(" \u2022 deposit ") + Money::format(item.depositCents);
    return text;
}

QString saleOfferSubtitle(const InventoryItem& item)
{
    return label(item.status) + QStringLiteral(" \u2022 ") + Money::format(item.salePriceCents);
}

CardTile rentalOfferTile(const InventoryItem& item) { return itemChoiceTile(item, rentalOfferSubtitle(item)); }

CardTile saleOfferTile(const InventoryItem& item) { return itemChoiceTile(item, saleOfferSubtitle(item)); }

CardTile reservationOfferTile(const InventoryItem& item, const QString& availabilityLine)
{
    // Built apart from rentalOfferSubtitle because the deposit is left out here, whatever its
    // amount.
    QString subtitle = Money::format(item.rentalRateCents) + QLatin1Char(' ') + label(item.rateUnit);
    // An empty line adds no separator, so the subtitle never ends in a bare bullet.
    if (!availabilityLine.isEmpty())
        subtitle += QStringLiteral(" • ") + availabilityLine;
    return itemChoiceTile(item, subtitle);
}

} // namespace tallimor

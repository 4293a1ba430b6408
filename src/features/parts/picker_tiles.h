#pragma once
#include "widgets/card_tile.h"

namespace tallimor {

struct Customer;
struct InventoryItem;

// What the rows of the choosing sheets show. Pure: they run on the database thread with
// each page read.

// The name, and the business name under it when there is one.
CardTile customerChoiceTile(const Customer& customer);

// On a rental check-out: the rate and its unit, and the deposit when there is one.
QString rentalOfferSubtitle(const InventoryItem& item);
// On a sale: the status and the sale price.
QString saleOfferSubtitle(const InventoryItem& item);

CardTile rentalOfferTile(const InventoryItem& item);
CardTile saleOfferTile(const InventoryItem& item);
// On a reservation: the rate and its unit, then what is free on the chosen days.
CardTile reservationOfferTile(const InventoryItem& item, const QString& availabilityLine);

} // namespace tallimor

#pragma once
#include "data/models/availability.h"

#include <QStringList>
#include <functional>

class QWidget;

namespace tallimor {

class ProviderContainer;

// Before a sale: when any of its items is reserved from today on, asks "This item is
// reserved" and runs `sell` only on "Sell anyway"; otherwise runs it at once. A failed read
// asks nothing and sells nothing (its sentence shows in a snack-bar message).
void sellUnlessReserved(QWidget* screen, ProviderContainer& container, const QStringList& itemIds,
                        std::function<void()> sell);

// "<item> is reserved for <customer>, <first> – <last>." per reservation, then "Sell it
// anyway?"; empty when nothing of `items` is reserved.
QString reservedForSaleMessage(const QList<ItemAvailability>& items);

} // namespace tallimor

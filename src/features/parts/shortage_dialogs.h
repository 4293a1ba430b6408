#pragma once
#include "data/models/availability.h"

#include <QList>
#include <functional>

class QWidget;

namespace tallimor {

// "Reserved for someone else": a check-out or extension would take units others reserved.
// "Change" goes back to the form; "Rent anyway" / "Extend anyway" runs `anyway`.
void askRentAnyway(QWidget* screen, const QList<ItemAvailability>& shortages, std::function<void()> anyway);
void askExtendAnyway(QWidget* screen, const QList<ItemAvailability>& shortages, std::function<void()> anyway);

} // namespace tallimor

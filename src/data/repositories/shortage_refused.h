#pragma once
#include "data/models/availability.h"
#include "data/repositories/refused_change.h"

#include <QList>

namespace tallimor {

// A write that would hold more units than are free, refused before anything is written.
// `shortages` has one entry per short item with the holds it clashes with; repeating the
// write with allowShortage saves it anyway. message() says it in one line per item:
// "<item>: <free> of <units> free on <EEE, MMM d>."
class ShortageRefused : public RefusedChange {
public:
    explicit ShortageRefused(QList<ItemAvailability> shortages);
    const QList<ItemAvailability>& shortages() const { return m_shortages; }

private:
    QList<ItemAvailability> m_shortages;
};

} // namespace tallimor

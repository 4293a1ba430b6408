#pragma once
// The day rule of holds, apart from any read. Positions are half days: a hold of several
// days runs from midday of its first day to midday of its last, one of a single day takes
// the whole day, so an item due back on Monday can go out again on Monday for a stretch of
// several days but not for Monday alone.
#include "data/models/availability.h"

#include <QList>

namespace tallimor::booking {

enum class Meeting { apart, touch, clash };

// Whether two stretches of days overlap (clash), one ends where the other begins (touch), or
// neither.
Meeting meet(const DayStretch& a, const DayStretch& b);

struct Peak {
    qint64 held = 0; // the most held at any moment of the stretch
    QDate day;       // the first day that much is held (the stretch's first when nothing is)
};

// The most the holds take at once inside the stretch: concurrent holds add up, holds that
// follow one another do not.
Peak peak(const QList<Hold>& holds, const DayStretch& stretch);

} // namespace tallimor::booking

/*
 * Turns stretches of days into half-day spans, so that questions about holds become integer
 * comparisons. The pairwise test and the peak share this conversion and so follow the same day
 * rule. The peak comes from a sweep over sorted begin and end events.
 */
#include "data/repositories/day_rule.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tallimor::booking {
namespace {

// [begin, end) in half days.
struct Span {
    qint64 begin;
    qint64 end;
};

Span spanOf(const QDate& first, const QDate& last)
{
    const qint64 start = first.toJulianDay() * 2;
    // A last day before the first counts as the first day alone. Julian days 10 to 12 give [21,
    // 25): day 12 alone, [24, 26), clashes with that, while 12 to 14 begins at 25 and only
    // touches.
    if (last <= first)
        return {start, start + 2};
    return {start + 1, last.toJulianDay() * 2 + 1};
}

Span spanOf(const DayStretch& stretch) { return spanOf(stretch.first, stretch.last); }

} // namespace

Meeting meet(const DayStretch& a, const DayStretch& b)
{
    const Span x = spanOf(a);
    const Span y = spanOf(b);
    if (x.begin < y.end && y.begin < x.end)
        return Meeting::clash;
    if (x.end == y.begin || y.end == x.begin)
        return Meeting::touch;
    return Meeting::apart;
}

Peak peak(const QList<Hold>& holds, const DayStretch& stretch)
{
    const Span window = spanOf(stretch);
    // (position, change): at one position the holds that end leave before those that begin.
    std::vector<std::pair<qint64, qint64>> events;
    events.reserve(holds.size() * 2);
    for (const Hold& hold : holds) {
        const Span span = spanOf(hold.firstDay, std::max(hold.firstDay, hold.lastDay));
        const qint64 begin = std::max(span.begin, window.begin);
        const qint64 end = std::min(span.end, window.end);
        if (begin >= end || hold.quantity <= 0)
            continue;
        events.emplace_back(begin, hold.quantity);
        events.emplace_back(end, -hold.quantity);
    }
    std::sort(events.begin(), events.end());
    Peak result{0, stretch.first};
    qint64 held = 0;
    for (const auto& [position, change] : events) {
        held += change;
        // Strictly more, so a later moment with an equal count leaves the earlier day in place.
        if (held > result.held) {
            result.held = held;
            result.day = QDate::fromJulianDay(position / 2);
        }
    }
    return result;
}

} // namespace tallimor::booking

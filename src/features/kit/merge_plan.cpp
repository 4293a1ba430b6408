#include "features/kit/merge_plan.h"

#include <algorithm>
#include <vector>

namespace tallimor {
namespace {

// The positions in `sequence` of a longest strictly increasing subsequence: the rows that
// keep their order, so only the others need to move.
QList<int> longestIncreasing(const QList<int>& sequence)
{
    QList<int> tails;       // per length, the position of the smallest tail value
    QList<int> previous(sequence.size(), -1);
    for (int i = 0; i < sequence.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                         [&](int position, int value) { return sequence[position] < value; });
        const qsizetype length = at - tails.begin();
        if (length > 0)
            previous[i] = tails[length - 1];
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<int> kept(tails.size());
    for (int i = tails.isEmpty() ? -1 : tails.back(), k = int(tails.size()) - 1; i >= 0; i = previous[i], --k)
        kept[k] = i;
    return kept;
}

// The list as the steps leave it: per row, the index read it holds (-1 for a row not read
// again), and per index read, its row (-1 while not held).
class Rows {
public:
    Rows(int heldCount, const QList<int>& heldRowOf)
        : m_read(heldCount, -1), m_rowOf(heldRowOf.begin(), heldRowOf.end())
    {
        for (int i = 0; i < int(m_rowOf.size()); ++i) {
            if (m_rowOf[i] >= 0)
                m_read[m_rowOf[i]] = i;
        }
    }

    int count() const { return int(m_read.size()); }
    int readAt(int row) const { return m_read[row]; }
    int rowOf(int read) const { return m_rowOf[read]; }

    void remove(int first, int last)
    {
        for (int row = first; row <= last; ++row) {
            if (m_read[row] >= 0)
                m_rowOf[m_read[row]] = -1;
        }
        m_read.erase(m_read.begin() + first, m_read.begin() + last + 1);
        reindexFrom(first);
    }

    void move(int from, int to)
    {
        const auto at = [this](int row) { return m_read.begin() + row; };
        if (from < to)
            std::rotate(at(from), at(from + 1), at(to + 1));
        else
            std::rotate(at(to), at(from), at(from + 1));
        for (int row = std::min(from, to); row <= std::max(from, to); ++row)
            m_rowOf[m_read[row]] = row;
    }

    void insert(int row, int firstRead, int count)
    {
        std::vector<int> inserted(count);
        for (int k = 0; k < count; ++k)
            inserted[k] = firstRead + k;
        m_read.insert(m_read.begin() + row, inserted.begin(), inserted.end());
        reindexFrom(row);
    }

private:
    void reindexFrom(int row)
    {
        for (int r = row; r < count(); ++r) {
            if (m_read[r] >= 0)
                m_rowOf[m_read[r]] = r;
        }
    }

    std::vector<int> m_read;
    std::vector<int> m_rowOf;
};

} // namespace

MergePlan planMerge(int heldCount, const QList<int>& heldRowOf, int start, bool keepsTail, bool reachedEnd)
{
    MergePlan plan;
    Rows rows(heldCount, heldRowOf);
    const int count = int(heldRowOf.size());
    start = std::min(start, heldCount);
    // The rows held that the read replaces: up to the last of them it read again when the
    // rows after stay, else every row from `start` on (what is held after the rows read goes:
    // it is read again as the view scrolls to it).
    int end = heldCount;
    if (keepsTail && !reachedEnd) {
        end = start;
        for (const int row : heldRowOf)
            end = std::max(end, row + 1);
    }

    // Rows gone from the range, and rows read that are still held above it (stale rows that
    // moved into it): removed in runs, from the last back so the runs before keep their rows.
    QList<int> gone;
    int goneAbove = 0;
    for (int row = start; row < end; ++row) {
        if (rows.readAt(row) < 0)
            gone.append(row);
    }
    for (const int row : heldRowOf) {
        if (row >= 0 && row < start) {
            gone.append(row);
            ++goneAbove;
        }
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (qsizetype last = gone.size() - 1; last >= 0;) {
        qsizetype first = last;
        while (first > 0 && gone[first - 1] == gone[first] - 1)
            --first;
        plan.steps.append(RemoveRows{gone[first], gone[last]});
        rows.remove(gone[first], gone[last]);
        last = first - 1;
    }
    start -= goneAbove;
    end -= int(gone.size());

    // The rows that stay in the range now hold a subset of the rows read; those outside a
    // longest run already in order move, one by one, after the row read before them.
    QList<int> order;
    order.reserve(end - start);
    for (int row = start; row < end; ++row)
        order.append(rows.readAt(row));
    QList<bool> staying(count, false);
    for (const int position : longestIncreasing(order))
        staying[order[position]] = true;
    QList<bool> moving(count, false);
    for (const int i : order)
        moving[i] = !staying[i];
    int lastHeldBefore = -1; // the index read of the last row already in its place
    for (int i = 0; i < count; ++i) {
        if (moving[i]) {
            const int from = rows.rowOf(i);
            const int destination = lastHeldBefore < 0 ? start : rows.rowOf(lastHeldBefore) + 1;
            if (destination != from && destination != from + 1) {
                plan.steps.append(MoveRow{from, destination});
                rows.move(from, from < destination ? destination - 1 : destination);
            }
        }
        if (staying[i] || moving[i])
            lastHeldBefore = i;
    }

    // Now the range is the rows read less the new ones, in order: the held ones are updated,
    // the new ones inserted in runs.
    for (int i = 0; i < count;) {
        const int row = start + i;
        if (row < rows.count() && rows.readAt(row) == i) {
            plan.steps.append(UpdateRow{row, i});
            ++i;
            continue;
        }
        int next = i + 1;
        while (next < count && rows.rowOf(next) < 0)
            ++next;
        plan.steps.append(InsertRows{row, i, next - i});
        rows.insert(row, i, next - i);
        i = next;
    }
    plan.firstRead = start;
    return plan;
}

} // namespace tallimor

#include "features/common/paged_list_model.h"

#include "providers/watchable.h"

#include <algorithm>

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

} // namespace

PagedListModelBase::PagedListModelBase(AppDatabase& database, const Watchable* refreshTick, QObject* parent)
    : QAbstractListModel(parent), m_database(database)
{
    if (refreshTick)
        connect(refreshTick, &Watchable::changed, this, &PagedListModelBase::refresh);
}

void PagedListModelBase::setLoadsEverything(bool everything)
{
    m_everything = everything;
    if (m_everything && canFetchMore({}))
        fetchMore({});
}

bool PagedListModelBase::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && !m_fetching && m_status == Status::Ready && m_pageError.isEmpty();
}

void PagedListModelBase::fetchMore(const QModelIndex& parent)
{
    // Views call this repeatedly while the last row is visible: one request at a time.
    if (!canFetchMore(parent))
        return;
    send({Fill::Append, kPageSize});
}

void PagedListModelBase::retry()
{
    if (m_pageError.isEmpty())
        return;
    setPageError({});
    if (m_pageWanted && !m_fetching) {
        m_pageWanted = false;
        fetchMore({});
    } else {
        refresh();
    }
}

void PagedListModelBase::reload()
{
    ++m_generation;
    m_atEnd = false;
    m_replacing = true;
    m_pageWanted = false;
    m_staleWanted = false;
    m_readVersion.reset();
    setPageError({});
    // Rows of the old query stay on screen until the new ones are there: no flicker while
    // typing a search.
    if (heldCount() == 0 || m_status == Status::Error)
        setStatus(Status::Loading);
    send({Fill::Replace, kPageSize});
}

void PagedListModelBase::refresh()
{
    if (isHidden()) {
        m_refreshWanted = true;
        return;
    }
    m_refreshWanted = false;
    if (m_replacing) {
        // A new query's first page is still on its way: read it again, newer.
        reload();
        return;
    }
    // A page on its way is cancelled by this refresh: it is asked for again afterwards.
    if (m_fetching && m_fetchingFill == Fill::Append)
        m_pageWanted = true;
    m_staleWanted = false;
    ++m_generation;
    ++m_tick;
    Request request{Fill::Merge};
    if (knowsWindow()) {
        request.start = std::clamp(m_firstVisible - kWindowMargin, 0, heldCount());
        request.limit = m_lastVisible - request.start + 1 + kPageSize;
    } else {
        request.limit = std::max(heldCount(), kPageSize);
        // Everything is held: unless a row of its tables changed, the rows read again would
        // be the rows held.
        if (m_everything && !m_sourceTables.isEmpty())
            request.unlessVersion = m_readVersion;
    }
    send(request);
}

void PagedListModelBase::setVisibleRows(int first, int last)
{
    m_watched = true;
    m_firstVisible = first;
    m_lastVisible = last;
    if (m_shown && showsStaleRows())
        readStaleRowsOnScreen();
}

void PagedListModelBase::setShown(bool shown)
{
    m_watched = true;
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (m_shown && m_refreshWanted)
        refresh();
    if (m_shown && m_everything && canFetchMore({}))
        fetchMore({});
}

bool PagedListModelBase::showsStaleRows() const
{
    if (m_firstVisible < 0)
        return false;
    for (int row = m_firstVisible; row <= m_lastVisible && row < int(m_readAt.size()); ++row) {
        if (m_readAt[row] != m_tick)
            return true;
    }
    return false;
}

void PagedListModelBase::readStaleRowsOnScreen()
{
    // One read at a time; the rows on screen are checked again when it is in.
    if (m_fetching || m_status != Status::Ready) {
        m_staleWanted = true;
        return;
    }
    m_staleWanted = false;
    ++m_generation;
    Request request{Fill::Merge};
    request.start = std::max(0, m_firstVisible - kWindowMargin);
    request.limit = m_lastVisible - request.start + 1 + kWindowMargin;
    request.keepsTail = true;
    send(request);
}

void PagedListModelBase::send(const Request& request)
{
    m_fetching = true;
    m_fetchingFill = request.fill;
    requestRows(m_generation, request);
}

void PagedListModelBase::rowsArrived(quint64 generation, const Request& request, std::optional<quint64> version)
{
    if (generation != m_generation) {
        dropArrived();
        return;
    }
    // A page after the first keeps the version of the rows read before it.
    if (request.fill != Fill::Append || !m_readVersion)
        m_readVersion = version;
    m_replacing = false;
    const bool reachedEnd = arrivedCount() < request.limit;
    switch (request.fill) {
    case Fill::Replace:
        replaceRows();
        m_atEnd = reachedEnd;
        break;
    case Fill::Append:
        appendRows();
        m_atEnd = reachedEnd;
        break;
    case Fill::Merge:
        mergeRows(request, reachedEnd);
        if (!request.keepsTail || reachedEnd)
            m_atEnd = reachedEnd;
        break;
    }
    dropArrived();
    finishRead();
}

void PagedListModelBase::rowsUnchanged(quint64 generation, const Request& request)
{
    if (generation != m_generation)
        return;
    // Every row held is as read now (only a merge of everything asks whether anything changed).
    Q_ASSERT(request.fill == Fill::Merge && request.start == 0);
    Q_UNUSED(request);
    std::fill(m_readAt.begin(), m_readAt.end(), m_tick);
    finishRead();
}

void PagedListModelBase::finishRead()
{
    m_fetching = false;
    setPageError({});
    setStatus(Status::Ready);
    Q_EMIT readFinished();
    if (std::exchange(m_staleWanted, false) && showsStaleRows()) {
        readStaleRowsOnScreen();
        return;
    }
    // A hidden model holding everything (a sheet closed before its last page) reads no
    // more pages until it is shown again.
    if (std::exchange(m_pageWanted, false) || (m_everything && !m_atEnd && !isHidden()))
        fetchMore({});
}

void PagedListModelBase::readFailed(quint64 generation, const Request& request, const QString& text)
{
    if (generation != m_generation)
        return;
    m_fetching = false;
    if (heldCount() > 0 && !m_replacing) {
        // Keep what is shown and say so at the list's end, where the owner can try again;
        // a later refresh also tries again.
        if (request.fill == Fill::Append)
            m_pageWanted = true;
        setPageError(text);
        Q_EMIT loadFailed(text);
        Q_EMIT readFinished();
        return;
    }
    m_replacing = false;
    setStatus(Status::Error, text);
    Q_EMIT readFinished();
}

void PagedListModelBase::replaceRows()
{
    beginResetModel();
    if (heldCount() > 0)
        eraseHeld(0, heldCount() - 1);
    m_readAt.clear();
    insertArrived(0, 0, arrivedCount());
    m_readAt.assign(arrivedCount(), m_tick);
    m_rowOf.clear();
    reindexFrom(0);
    endResetModel();
}

void PagedListModelBase::appendRows()
{
    const int count = arrivedCount();
    const int first = heldCount();
    if (count == 0)
        return;
    beginInsertRows({}, first, first + count - 1);
    insertArrived(first, 0, count);
    m_readAt.insert(m_readAt.end(), count, m_tick);
    reindexFrom(first);
    endInsertRows();
}

// Turns the rows held from `start` into the rows read, by removals, moves of the rows that
// left their order only, and insertions, so the UI's work follows what changed and views
// keep their selection and scroll position on the rows that stay.
void PagedListModelBase::mergeRows(const Request& request, bool reachedEnd)
{
    const int count = arrivedCount();
    QHash<QString, int> freshIndex;
    freshIndex.reserve(count);
    for (int i = 0; i < count; ++i)
        freshIndex.insert(arrivedId(i), i);

    int start = std::min(request.start, heldCount());
    // The rows held that the read replaces: up to the last of them it read again when the
    // rows after stay, else every row from `start` on.
    int end = heldCount();
    if (request.keepsTail && !reachedEnd) {
        end = start;
        for (int i = 0; i < count; ++i) {
            if (const int row = rowOf(arrivedId(i)); row >= start)
                end = std::max(end, row + 1);
        }
    }

    // Rows gone from the range, and rows read that are still held above it (stale rows
    // that moved into it).
    QList<int> gone;
    for (int row = start; row < end; ++row) {
        if (!freshIndex.contains(heldId(row)))
            gone.append(row);
    }
    int goneAbove = 0;
    for (int i = 0; i < count; ++i) {
        if (const int row = rowOf(arrivedId(i)); row >= 0 && row < start) {
            gone.append(row);
            ++goneAbove;
        }
    }
    const int goneCount = int(gone.size());
    removeRows(std::move(gone));
    start -= goneAbove;
    end -= goneCount;

    // The rows that stay in the range now hold a subset of the rows read; those outside a
    // longest run already in order move, one by one, after the row read before them.
    QList<int> order;
    order.reserve(end - start);
    for (int row = start; row < end; ++row)
        order.append(freshIndex.value(heldId(row)));
    QList<bool> staying(count, false);
    for (const int position : longestIncreasing(order))
        staying[order[position]] = true;
    QList<bool> moving(count, false);
    for (const int i : order)
        moving[i] = !staying[i];
    int lastHeldBefore = -1; // the index read of the last row already in its place
    for (int i = 0; i < count; ++i) {
        if (moving[i]) {
            const int from = rowOf(arrivedId(i));
            const int destination = lastHeldBefore < 0 ? start : rowOf(arrivedId(lastHeldBefore)) + 1;
            if (destination != from && destination != from + 1) {
                const int to = from < destination ? destination - 1 : destination;
                beginMoveRows({}, from, from, {}, destination);
                moveHeld(from, to);
                const auto at = [this](int row) { return m_readAt.begin() + row; };
                if (from < to)
                    std::rotate(at(from), at(from + 1), at(to + 1));
                else
                    std::rotate(at(to), at(from), at(from + 1));
                for (int row = std::min(from, to); row <= std::max(from, to); ++row)
                    m_rowOf[heldId(row)] = row;
                endMoveRows();
            }
        }
        if (staying[i] || moving[i])
            lastHeldBefore = i;
    }

    // Now the range is the rows read less the new ones, in order: insert those, and tell
    // of the rows whose content changed.
    int firstInserted = -1;
    int changedFirst = -1;
    const auto flushChanged = [&](int row) {
        if (changedFirst >= 0)
            Q_EMIT dataChanged(index(changedFirst), index(row - 1));
        changedFirst = -1;
    };
    for (int i = 0; i < count;) {
        const int row = start + i;
        if (row < heldCount() && heldId(row) == arrivedId(i)) {
            if (updateHeld(row, i)) {
                if (changedFirst < 0)
                    changedFirst = row;
            } else {
                flushChanged(row);
            }
            ++i;
            continue;
        }
        flushChanged(row);
        int next = i + 1;
        while (next < count && !m_rowOf.contains(arrivedId(next)))
            ++next;
        beginInsertRows({}, row, row + next - i - 1);
        insertArrived(row, i, next - i);
        m_readAt.insert(m_readAt.begin() + row, next - i, m_tick);
        if (firstInserted < 0)
            firstInserted = row;
        endInsertRows();
        i = next;
    }
    flushChanged(start + count);
    if (firstInserted >= 0)
        reindexFrom(firstInserted);
    std::fill(m_readAt.begin() + start, m_readAt.begin() + start + count, m_tick);

    // What is held after the rows read goes: it is read again as the view scrolls to it.
    const int after = start + count;
    if (!request.keepsTail && after < heldCount()) {
        beginRemoveRows({}, after, heldCount() - 1);
        for (int row = after; row < heldCount(); ++row)
            m_rowOf.remove(heldId(row));
        eraseHeld(after, heldCount() - 1);
        m_readAt.erase(m_readAt.begin() + after, m_readAt.end());
        endRemoveRows();
    }
}

void PagedListModelBase::removeRows(QList<int> rows)
{
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    for (const int row : rows)
        m_rowOf.remove(heldId(row));
    // From the last run back, so the rows of the runs before keep their places.
    for (qsizetype last = rows.size() - 1; last >= 0;) {
        qsizetype first = last;
        while (first > 0 && rows[first - 1] == rows[first] - 1)
            --first;
        beginRemoveRows({}, rows[first], rows[last]);
        eraseHeld(rows[first], rows[last]);
        m_readAt.erase(m_readAt.begin() + rows[first], m_readAt.begin() + rows[last] + 1);
        endRemoveRows();
        last = first - 1;
    }
    reindexFrom(rows.front());
}

void PagedListModelBase::reindexFrom(int row)
{
    for (int r = row; r < heldCount(); ++r)
        m_rowOf.insert(heldId(r), r);
}

void PagedListModelBase::setStatus(Status status, const QString& errorText)
{
    if (status == m_status && errorText == m_errorText)
        return;
    m_status = status;
    m_errorText = errorText;
    Q_EMIT statusChanged();
}

void PagedListModelBase::setPageError(const QString& text)
{
    if (text == m_pageError)
        return;
    m_pageError = text;
    Q_EMIT pageErrorChanged();
}

} // namespace tallimor

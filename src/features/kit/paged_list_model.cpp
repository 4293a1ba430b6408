#include "features/kit/paged_list_model.h"

#include "features/kit/merge_plan.h"
#include "providers/watchable.h"

#include <algorithm>

namespace tallimor {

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

// Turns the rows held from `start` into the rows read by the planned removals, moves of the
// rows that left their order only, and insertions, so the UI's work follows what changed and
// views keep their selection and scroll position on the rows that stay.
void PagedListModelBase::mergeRows(const Request& request, bool reachedEnd)
{
    QList<int> heldRowOf(arrivedCount());
    for (int i = 0; i < arrivedCount(); ++i)
        heldRowOf[i] = rowOf(arrivedId(i));
    const MergePlan plan = planMerge(heldCount(), heldRowOf, request.start, request.keepsTail, reachedEnd);

    const auto at = [this](int row) { return m_readAt.begin() + row; };
    int firstMoved = heldCount(); // the ids from here on are indexed again at the end
    // Rows whose content changed are told of in runs.
    int changedFirst = -1;
    int changedLast = -1;
    const auto flushChanged = [&] {
        if (changedFirst >= 0)
            Q_EMIT dataChanged(index(changedFirst), index(changedLast));
        changedFirst = -1;
    };
    for (const MergeStep& step : plan.steps) {
        if (const auto* update = std::get_if<UpdateRow>(&step)) {
            if (!updateHeld(update->row, update->read)) {
                flushChanged();
                continue;
            }
            if (changedFirst < 0)
                changedFirst = update->row;
            changedLast = update->row;
            continue;
        }
        flushChanged();
        if (const auto* removal = std::get_if<RemoveRows>(&step)) {
            beginRemoveRows({}, removal->first, removal->last);
            for (int row = removal->first; row <= removal->last; ++row)
                m_rowOf.remove(heldId(row));
            eraseHeld(removal->first, removal->last);
            m_readAt.erase(at(removal->first), at(removal->last + 1));
            firstMoved = std::min(firstMoved, removal->first);
            endRemoveRows();
        } else if (const auto* move = std::get_if<MoveRow>(&step)) {
            const int to = move->from < move->destination ? move->destination - 1 : move->destination;
            beginMoveRows({}, move->from, move->from, {}, move->destination);
            moveHeld(move->from, to);
            if (move->from < to)
                std::rotate(at(move->from), at(move->from + 1), at(to + 1));
            else
                std::rotate(at(to), at(move->from), at(move->from + 1));
            firstMoved = std::min({firstMoved, move->from, to});
            endMoveRows();
        } else if (const auto* insertion = std::get_if<InsertRows>(&step)) {
            beginInsertRows({}, insertion->row, insertion->row + insertion->count - 1);
            insertArrived(insertion->row, insertion->firstRead, insertion->count);
            m_readAt.insert(at(insertion->row), insertion->count, m_tick);
            firstMoved = std::min(firstMoved, insertion->row);
            endInsertRows();
        }
    }
    flushChanged();
    const int readEnd = std::min(plan.firstRead + arrivedCount(), heldCount());
    std::fill(at(plan.firstRead), at(readEnd), m_tick);
    reindexFrom(firstMoved);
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

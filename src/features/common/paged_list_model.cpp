#include "features/common/paged_list_model.h"

#include "providers/watchable.h"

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
    return !parent.isValid() && !m_atEnd && !m_fetching && m_status == Status::Ready;
}

void PagedListModelBase::fetchMore(const QModelIndex& parent)
{
    // Views call this repeatedly while the last row is visible: one request at a time.
    if (!canFetchMore(parent))
        return;
    m_fetching = true;
    requestRows(m_generation, Fill::Append, kPageSize);
}

void PagedListModelBase::reload()
{
    ++m_generation;
    m_fetching = true;
    m_atEnd = false;
    m_replacing = true;
    // Rows of the old query stay on screen until the new ones are there: no flicker while
    // typing a search.
    if (heldCount() == 0 || m_status == Status::Error)
        setStatus(Status::Loading);
    requestRows(m_generation, Fill::Replace, kPageSize);
}

void PagedListModelBase::refresh()
{
    if (m_replacing) {
        // A new query's first page is still on its way: read it again, newer.
        reload();
        return;
    }
    ++m_generation;
    m_fetching = true;
    const int wanted = std::max(heldCount(), kPageSize);
    requestRows(m_generation, Fill::Merge, wanted);
}

void PagedListModelBase::rowsArrived(quint64 generation, Fill fill, int asked)
{
    if (generation != m_generation)
        return;
    m_replacing = false;
    const int received = applyRows(fill);
    m_fetching = false;
    // A page shorter than asked is the last one.
    m_atEnd = received < asked;
    setStatus(Status::Ready);
    Q_EMIT readFinished();
    if (m_everything && !m_atEnd)
        fetchMore({});
}

void PagedListModelBase::readFailed(quint64 generation, const QString& text)
{
    if (generation != m_generation)
        return;
    m_fetching = false;
    if (heldCount() > 0 && !m_replacing) {
        // Keep what is shown; a later refresh tries again.
        m_atEnd = true;
        Q_EMIT loadFailed(text);
        Q_EMIT readFinished();
        return;
    }
    m_replacing = false;
    setStatus(Status::Error, text);
    Q_EMIT readFinished();
}

void PagedListModelBase::setStatus(Status status, const QString& errorText)
{
    if (status == m_status && errorText == m_errorText)
        return;
    m_status = status;
    m_errorText = errorText;
    Q_EMIT statusChanged();
}

} // namespace tallimor

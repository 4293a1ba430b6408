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
    requestRows(m_generation, false, kPageSize);
}

void PagedListModelBase::reload()
{
    ++m_generation;
    m_fetching = true;
    m_atEnd = false;
    clearRows();
    setStatus(Status::Loading);
    requestRows(m_generation, true, kPageSize);
}

void PagedListModelBase::refresh()
{
    if (m_status == Status::Loading && heldCount() == 0) {
        // The first page is still on its way: read it again, newer.
        reload();
        return;
    }
    ++m_generation;
    m_fetching = true;
    const int wanted = std::max(heldCount(), kPageSize);
    requestRows(m_generation, true, wanted);
}

void PagedListModelBase::rowsArrived(quint64 generation, bool refresh, int asked)
{
    if (generation != m_generation)
        return;
    const int received = applyRows(refresh);
    m_fetching = false;
    // A page shorter than asked is the last one.
    m_atEnd = received < asked;
    setStatus(Status::Ready);
    if (m_everything && !m_atEnd)
        fetchMore({});
}

void PagedListModelBase::readFailed(quint64 generation, const QString& text)
{
    if (generation != m_generation)
        return;
    m_fetching = false;
    if (heldCount() > 0) {
        // Keep what is shown; a later refresh tries again.
        m_atEnd = true;
        Q_EMIT loadFailed(text);
        return;
    }
    setStatus(Status::Error, text);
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

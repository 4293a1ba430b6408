#pragma once
#include "data/app_database.h"
#include "data/models/page_cursor.h"
#include "providers/when_finished.h"
#include "widgets/card_tile.h"

#include <QAbstractListModel>
#include <QList>
#include <algorithm>
#include <deque>
#include <iterator>
#include <functional>
#include <optional>

namespace tallimor {

class Watchable;

// A list model fed in keyset pages read on the database thread, for lists that must stay
// fast however many rows the shop has. The first page is asked for at once; the view asks
// for the next ones (canFetchMore/fetchMore) as the user scrolls. Every request carries the
// model's generation: a page for an old query, or one overtaken by a refresh, is dropped,
// and its read is cancelled, so if it still waits for the database thread it never runs.
// On every refresh tick the rows held are read again and the difference applied by id, so
// scroll position and selection stay where the rows still exist.
class PagedListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Status { Loading, Ready, Error };
    static constexpr int kPageSize = 200;

    explicit PagedListModelBase(AppDatabase& database, const Watchable* refreshTick, QObject* parent = nullptr);

    Status status() const { return m_status; }
    // The text of the last failed read; empty unless status() is Error.
    QString errorText() const { return m_errorText; }
    bool isAtEnd() const { return m_atEnd; }
    bool isFetching() const { return m_fetching; }
    // Whether every page is read without waiting for the view to ask (sheets that search
    // the whole offer in memory).
    void setLoadsEverything(bool everything);

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Starts over from the first page (a new query): the rows go at once.
    void reload();
    // Reads the rows held again and applies the difference.
    void refresh();

Q_SIGNALS:
    void statusChanged();
    // A read the model asked for has been put in place (or has failed).
    void readFinished();
    // A read after the first page failed while rows are shown.
    void loadFailed(const QString& text);

protected:
    // What rows read are for: the first page of a new query (replacing every row at once
    // when it arrives, so the old rows stay on screen meanwhile), the rows held read again,
    // or the next page.
    enum class Fill { Replace, Merge, Append };

    AppDatabase& database() const { return m_database; }
    // Asks for up to `limit` rows, after the last row held for Append, else from the start;
    // the subclass answers through rowsArrived or readFailed with `generation`.
    virtual void requestRows(quint64 generation, Fill fill, int limit) = 0;
    virtual int heldCount() const = 0;
    // Puts the rows read in place; answers how many were read.
    virtual int applyRows(Fill fill) = 0;

    void rowsArrived(quint64 generation, Fill fill, int asked);
    void readFailed(quint64 generation, const QString& text);

private:
    void setStatus(Status status, const QString& errorText = {});

    AppDatabase& m_database;
    quint64 m_generation = 0;
    Status m_status = Status::Loading;
    QString m_errorText;
    bool m_fetching = false;
    bool m_atEnd = false;
    bool m_everything = false;
    bool m_replacing = false;
};

// The rows are records of type T; `read` runs on the database thread and returns up to
// `limit` records after the cursor; `tileOf` (also on the database thread) says what a row
// shows; `cursorOf` gives a record's place in the order.
template <typename T>
class PagedListModel final : public PagedListModelBase {
public:
    using Reader = std::function<QList<T>(const std::optional<PageCursor>& after, int limit)>;
    using TileOf = std::function<CardTile(const T&)>;
    using CursorOf = std::function<PageCursor(const T&)>;

    PagedListModel(AppDatabase& database, const Watchable* refreshTick, CursorOf cursorOf, TileOf tileOf,
                   QObject* parent = nullptr)
        : PagedListModelBase(database, refreshTick, parent), m_cursorOf(std::move(cursorOf)), m_tileOf(std::move(tileOf))
    {
    }
    // A read still queued for the database thread is not wanted any more.
    ~PagedListModel() override { cancelUnfinished(m_reading); }

    // A new query: the rows go and its first page is read.
    void setReader(Reader reader)
    {
        m_reader = std::move(reader);
        reload();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_rows.size()))
            return {};
        const Entry& entry = m_rows[index.row()];
        switch (role) {
        case kCardTileRole:
            return QVariant::fromValue(entry.tile);
        case kRecordIdRole:
            return entry.tile.id;
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return entry.tile.title;
        default:
            return {};
        }
    }

    const T& recordAt(int row) const { return m_rows[row].record; }
    // The row holding the record with this id, or -1.
    int rowOf(const QString& id) const
    {
        for (int row = 0; row < int(m_rows.size()); ++row) {
            if (m_rows[row].tile.id == id)
                return row;
        }
        return -1;
    }

protected:
    void requestRows(quint64 generation, Fill fill, int limit) override
    {
        if (!m_reader)
            return;
        std::optional<PageCursor> after;
        if (fill == Fill::Append && !m_rows.empty())
            after = m_cursorOf(m_rows.back().record);
        // Every request supersedes the one before: a new generation, or the next page once
        // the last one is in. Typing a search thus leaves one read queued, not one per key.
        cancelUnfinished(m_reading);
        auto future = database().run([reader = m_reader, tileOf = m_tileOf, after, limit](AppDatabase&) {
            QList<Entry> entries;
            const QList<T> records = reader(after, limit);
            entries.reserve(records.size());
            for (const T& record : records)
                entries.append({record, tileOf(record)});
            return entries;
        });
        m_reading = future;
        // A cancelled read never gets here (Qt skips the continuations of cancelled futures).
        whenFinished(future, this, [this, generation, fill, limit](QFuture<QList<Entry>> done) {
            try {
                m_arrived = done.result();
            } catch (const std::exception& error) {
                readFailed(generation, QString::fromUtf8(error.what()));
                return;
            } catch (...) {
                readFailed(generation, QStringLiteral("Something went wrong."));
                return;
            }
            rowsArrived(generation, fill, limit);
        });
    }

    int heldCount() const override { return int(m_rows.size()); }

    int applyRows(Fill fill) override
    {
        QList<Entry> arrived = std::exchange(m_arrived, {});
        const int count = int(arrived.size());
        if (fill == Fill::Replace) {
            beginResetModel();
            m_rows.assign(std::make_move_iterator(arrived.begin()), std::make_move_iterator(arrived.end()));
            endResetModel();
        } else if (fill == Fill::Merge) {
            merge(std::move(arrived));
        } else if (count > 0) {
            beginInsertRows({}, int(m_rows.size()), int(m_rows.size()) + count - 1);
            m_rows.insert(m_rows.end(), std::make_move_iterator(arrived.begin()), std::make_move_iterator(arrived.end()));
            endInsertRows();
        }
        return count;
    }

private:
    struct Entry {
        T record;
        CardTile tile;
    };

    // Turns the rows held into `fresh` by removals, moves and insertions by id, so that
    // views keep their selection and scroll position on the rows that stay.
    void merge(QList<Entry> fresh)
    {
        QSet<QString> freshIds;
        freshIds.reserve(fresh.size());
        for (const Entry& entry : fresh)
            freshIds.insert(entry.tile.id);
        for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
            if (freshIds.contains(m_rows[row].tile.id))
                continue;
            int first = row;
            while (first > 0 && !freshIds.contains(m_rows[first - 1].tile.id))
                --first;
            beginRemoveRows({}, first, row);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + row + 1);
            endRemoveRows();
            row = first;
        }
        for (int row = 0; row < fresh.size(); ++row) {
            const QString& id = fresh[row].tile.id;
            if (row < int(m_rows.size()) && m_rows[row].tile.id == id) {
                if (!(m_rows[row].tile == fresh[row].tile) || !(m_rows[row].record == fresh[row].record)) {
                    m_rows[row] = fresh[row];
                    Q_EMIT dataChanged(index(row), index(row));
                }
                continue;
            }
            int from = -1;
            for (int later = row + 1; later < int(m_rows.size()); ++later) {
                if (m_rows[later].tile.id == id) {
                    from = later;
                    break;
                }
            }
            if (from >= 0) {
                beginMoveRows({}, from, from, {}, row);
                std::rotate(m_rows.begin() + row, m_rows.begin() + from, m_rows.begin() + from + 1);
                endMoveRows();
                m_rows[row] = fresh[row];
                Q_EMIT dataChanged(index(row), index(row));
            } else {
                beginInsertRows({}, row, row);
                m_rows.insert(m_rows.begin() + row, fresh[row]);
                endInsertRows();
            }
        }
    }

    Reader m_reader;
    QFuture<QList<Entry>> m_reading; // the newest request's
    CursorOf m_cursorOf;
    TileOf m_tileOf;
    // A deque: appending a page never moves the rows already held, which for a list of tens
    // of thousands would stall the UI thread on every page.
    std::deque<Entry> m_rows;
    QList<Entry> m_arrived;
};

} // namespace tallimor

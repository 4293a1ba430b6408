#pragma once
#include "data/app_database.h"
#include "data/error_sentence.h"
#include "data/models/page_cursor.h"
#include "providers/when_finished.h"
#include "widgets/card_tile.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>

namespace tallimor {

class Watchable;

// A list model fed in keyset pages read on the database thread, for lists that must stay
// fast however many rows the shop has. The first page is asked for at once; the view asks
// for the next ones (canFetchMore/fetchMore) as the user scrolls. Every request carries the
// model's generation: a page for an old query, or one overtaken by a refresh, is dropped,
// and its read is cancelled, so if it still waits for the database thread it never runs.
//
// On every refresh tick the rows on screen plus a page are read again (by keyset from the
// row before the first one shown) and the difference applied by id with the fewest moves,
// so scroll position and selection stay where the rows still exist. Rows held after that
// window go (the view reads them again as it scrolls); rows above it are read again when
// they come back on screen. A model whose view is hidden reads nothing until it is shown.
// A model never told about a view reads every row held again (pickers holding everything).
class PagedListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Status { Loading, Ready, Error };
    static constexpr int kPageSize = 200;
    // Rows above the first one shown that a refresh reads again with it.
    static constexpr int kWindowMargin = 20;

    explicit PagedListModelBase(AppDatabase& database, const Watchable* refreshTick, QObject* parent = nullptr);

    Status status() const { return m_status; }
    // The text of the last failed read; empty unless status() is Error.
    QString errorText() const { return m_errorText; }
    bool isAtEnd() const { return m_atEnd; }
    bool isFetching() const { return m_fetching; }
    // The text of a failed read after the first page, shown at the list's end; empty when
    // none failed. retry() asks for it again.
    QString pageErrorText() const { return m_pageError; }
    void retry();
    // Whether every page is read without waiting for the view to ask (sheets that search
    // the whole offer in memory).
    void setLoadsEverything(bool everything);

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Starts over from the first page (a new query): the rows go at once.
    void reload();
    // Reads the rows on screen again and applies the difference (later, if not shown).
    void refresh();

    // What the view shows: rows first..last on screen (-1, -1 for none), and whether it is
    // shown at all. A refresh while hidden waits until the view is shown again.
    void setVisibleRows(int first, int last);
    // A model holding everything also reads its remaining pages only while shown.
    void setShown(bool shown);
    // A model holding everything whose rows come from these tables alone: a refresh first
    // asks whether a row of them changed since its rows were read, and reads nothing when
    // none did.
    void setSourceTables(QStringList tables) { m_sourceTables = std::move(tables); }
    bool isShown() const { return m_shown; }

    // The row holding the record with this id, or -1.
    int rowOf(const QString& id) const { return m_rowOf.value(id, -1); }

Q_SIGNALS:
    void statusChanged();
    // A read the model asked for has been put in place (or has failed).
    void readFinished();
    // A read after the first page failed while rows are shown.
    void loadFailed(const QString& text);
    // pageErrorText() changed.
    void pageErrorChanged();

protected:
    // What rows read are for: the first page of a new query (replacing every row at once
    // when it arrives, so the old rows stay on screen meanwhile), rows held read again from
    // `start`, or the next page.
    enum class Fill { Replace, Merge, Append };
    struct Request {
        Fill fill = Fill::Replace;
        int limit = kPageSize;
        // Merge: the first row read again; the read starts after the row before it.
        int start = 0;
        // Merge: the rows held after those read again stay (coming back to rows above the
        // window); otherwise they go.
        bool keepsTail = false;
        // Nothing is read when the source tables are still at this version.
        std::optional<quint64> unlessVersion;
    };

    AppDatabase& database() const { return m_database; }
    // Asks for up to `request.limit` rows: after the last row held (Append), after row
    // `start - 1` (Merge) or from the first; the subclass answers through rowsArrived or
    // readFailed with `generation`.
    virtual void requestRows(quint64 generation, const Request& request) = 0;

    // The rows held and the rows just read, by id, for the difference.
    virtual int heldCount() const = 0;
    virtual QString heldId(int row) const = 0;
    virtual int arrivedCount() const = 0;
    virtual QString arrivedId(int index) const = 0;
    virtual void insertArrived(int row, int first, int count) = 0;
    virtual void eraseHeld(int first, int last) = 0;
    virtual void moveHeld(int from, int to) = 0;
    // Puts the arrived row over the held one when they differ; answers whether they did.
    virtual bool updateHeld(int row, int arrivedIndex) = 0;
    virtual void dropArrived() = 0;

    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    const QStringList& sourceTables() const { return m_sourceTables; }
    // The rows arrived, read at this version of the source tables (if the model has any);
    // or nothing was read since those tables had not changed.
    void rowsArrived(quint64 generation, const Request& request, std::optional<quint64> version = std::nullopt);
    void rowsUnchanged(quint64 generation, const Request& request);
    void readFailed(quint64 generation, const Request& request, const QString& text);

private:
    void setStatus(Status status, const QString& errorText = {});
    void finishRead();
    void setPageError(const QString& text);
    void send(const Request& request);
    void replaceRows();
    void appendRows();
    void mergeRows(const Request& request, bool reachedEnd);
    void reindexFrom(int row);
    void readStaleRowsOnScreen();
    bool showsStaleRows() const;
    bool knowsWindow() const { return m_watched && m_lastVisible >= 0 && !m_everything; }
    bool isHidden() const { return m_watched && !m_shown; }

    AppDatabase& m_database;
    quint64 m_generation = 0;
    Status m_status = Status::Loading;
    QString m_errorText;
    QString m_pageError;
    QHash<QString, int> m_rowOf;
    Fill m_fetchingFill = Fill::Replace;
    bool m_fetching = false;
    bool m_atEnd = false;
    bool m_everything = false;
    bool m_replacing = false;
    // A page was asked for and not received (cancelled by a refresh, or failed): asked again
    // once the refresh is in.
    bool m_pageWanted = false;
    // View state: told at all, shown, the rows on screen. Per row held, the refresh tick it
    // was last read for: rows on screen read before the last tick are read again.
    bool m_watched = false;
    bool m_shown = true;
    bool m_refreshWanted = false;
    bool m_staleWanted = false;
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    quint32 m_tick = 0;
    std::deque<quint32> m_readAt;
    QStringList m_sourceTables;
    // The version of the source tables when the rows held were read (the oldest read's).
    std::optional<quint64> m_readVersion;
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
        case kCardTilePointerRole:
            // Painting reads the tile where it is held instead of copying it.
            return QVariant::fromValue(&entry.tile);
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

protected:
    void requestRows(quint64 generation, const Request& request) override
    {
        if (!m_reader)
            return;
        std::optional<PageCursor> after;
        if (request.fill == Fill::Append && !m_rows.empty())
            after = m_cursorOf(m_rows.back().record);
        else if (request.fill == Fill::Merge && request.start > 0)
            after = m_cursorOf(m_rows[request.start - 1].record);
        // Every request supersedes the one before: a new generation, or the next page once
        // the last one is in. Typing a search thus leaves one read queued, not one per key.
        cancelUnfinished(m_reading);
        auto future = database().run([reader = m_reader, tileOf = m_tileOf, after, limit = request.limit,
                                      tables = sourceTables(), unless = request.unlessVersion](AppDatabase& db) {
            Answer answer;
            if (!tables.isEmpty()) {
                answer.version = db.tablesVersion(tables);
                if (unless == answer.version)
                    return answer;
            }
            answer.read = true;
            const QList<T> records = reader(after, limit);
            answer.entries.reserve(records.size());
            for (const T& record : records)
                answer.entries.append({record, tileOf(record)});
            return answer;
        });
        m_reading = future;
        // A cancelled read never gets here (Qt skips the continuations of cancelled futures).
        whenFinished(future, this, [this, generation, request](QFuture<Answer> done) {
            if (isCurrent(generation))
                m_reading = {};
            Answer answer;
            try {
                // Taken, not copied: the finished read must not keep a second copy of the rows.
                answer = done.takeResult();
            } catch (...) {
                // The owner's words, never SQLite's.
                readFailed(generation, request, errorSentence(std::current_exception()));
                return;
            }
            if (!answer.read) {
                rowsUnchanged(generation, request);
                return;
            }
            m_arrived = std::move(answer.entries);
            rowsArrived(generation, request, answer.version);
        });
    }

    int heldCount() const override { return int(m_rows.size()); }
    QString heldId(int row) const override { return m_rows[row].tile.id; }
    int arrivedCount() const override { return int(m_arrived.size()); }
    QString arrivedId(int index) const override { return m_arrived[index].tile.id; }

    void insertArrived(int row, int first, int count) override
    {
        m_rows.insert(m_rows.begin() + row, std::make_move_iterator(m_arrived.begin() + first),
                      std::make_move_iterator(m_arrived.begin() + first + count));
    }

    void eraseHeld(int first, int last) override { m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1); }

    void moveHeld(int from, int to) override
    {
        if (from < to)
            std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
        else
            std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
    }

    bool updateHeld(int row, int arrivedIndex) override
    {
        Entry& held = m_rows[row];
        Entry& fresh = m_arrived[arrivedIndex];
        if (held.tile == fresh.tile && held.record == fresh.record)
            return false;
        held = std::move(fresh);
        return true;
    }

    void dropArrived() override { m_arrived = {}; }

private:
    struct Entry {
        T record;
        CardTile tile;
    };
    struct Answer {
        QList<Entry> entries;
        std::optional<quint64> version;
        bool read = false; // false: the source tables had not changed
    };

    Reader m_reader;
    QFuture<Answer> m_reading; // the newest request's, until it is answered
    CursorOf m_cursorOf;
    TileOf m_tileOf;
    // A deque: appending a page never moves the rows already held, which for a list of tens
    // of thousands would stall the UI thread on every page.
    std::deque<Entry> m_rows;
    QList<Entry> m_arrived;
};

} // namespace tallimor

/*
 * Puts a PagedListModel over a table the tests can edit, refreshes it, and checks both the reads
 * it asks for and the row signals it sends. A new tick value starts a refresh, the reader runs on
 * the database thread and records its cursor and limit, and the test thread spins events until the
 * answer is in. Rows are judged by comparing the held ids with the table's own sorted ids. A test
 * that counts reads calls takeAsked first, so that the reads of its setup are not counted.
 */
#include "data/app_database.h"
#include "features/kit/paged_list_model.h"
#include "providers/int_state_provider.h"
#include "support/database_thread_hold.h"
#include "support/future_wait.h"
#include "model_checker.h"
#include "named_table.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

namespace tallimor::test {
namespace {

// The model over a "table" the test changes between refreshes, read in (name, id) keyset
// pages as a query would, with every read recorded.
class PagedRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = AppDatabase::openAt(folder.filePath(QStringLiteral("t.db")));
        model = std::make_unique<PagedListModel<Named>>(*database, &tick, &namedCursor, &namedTile);
        checker = std::make_unique<ModelChecker>(model.get());
        QObject::connect(model.get(), &PagedListModelBase::readFinished, [this] { ++finishedReads; });
    }

    void fill(int count) { table.fill(count); }
    // Setting the reader is what starts the first read; no fetchMore is needed for the first page.
    void read() { model->setReader(table.reader()); }

    // Waits for Ready with nothing in flight, so a row count taken afterwards is not that of a
    // page still arriving. A failed first page ends in Status::Error and never satisfies this.
    bool settled()
    {
        return spinUntil([&] { return model->status() == PagedListModelBase::Status::Ready && !model->isFetching(); });
    }

    // Reads pages until `rows` are held.
    bool holdRows(int rows)
    {
        // Whole pages are added, so the model may end up with more than `rows`. A table that runs
        // out first gives false instead of an endless loop.
        while (model->rowCount() < rows) {
            if (!model->canFetchMore({}))
                return false;
            model->fetchMore({});
            if (!settled())
                return false;
        }
        return true;
    }

    void setTable(const std::function<void(QList<Named>&)>& change) { table.change(change); }
    QList<Asked> takeAsked() { return table.takeAsked(); }
    // The qualifier is needed: inside the class this member hides the free function of the same
    // name.
    QStringList heldIds() const { return test::heldIds(*model); }
    QStringList tableIdsInOrder(int count) { return table.idsInOrder(count); }

    void refreshAndSettle()
    {
        // The model is usually Ready and idle before the tick, so settled() could pass before the
        // refresh has begun. Waiting for the count to grow ties the wait to a read that finished
        // after this point. A failed ASSERT leaves this helper, not the test that called it.
        const quint64 before = finishedReads;
        tick.set(tick.value() + 1);
        ASSERT_TRUE(spinUntil([&] { return finishedReads > before && !model->isFetching(); }));
    }

    NamedTable table; // first in, last out: reads in flight use it
    QTemporaryDir folder;
    std::unique_ptr<AppDatabase> database;
    IntStateProvider tick;
    // Built on database and tick, so it is declared after both: members are destroyed in reverse
    // order, and the model goes before what it uses.
    std::unique_ptr<PagedListModel<Named>> model;
    std::unique_ptr<ModelChecker> checker;
    quint64 finishedReads = 0;
};

// moves, inserts and removes are numbers of signals, while changed is a number of rows, since one
// dataChanged may span several.
struct MergeCase {
    const char* what;
    std::function<void(QList<Named>&)> change;
    int moves;
    int inserts;
    int removes;
    int changed;
};

// The UI thread's work on a refresh follows the rows that changed: a row that moved is one
// move, not a move of every row in between; only rows that changed are repainted.
TEST_F(PagedRefresh, ARefreshMovesOnlyTheRowsThatLeftTheirOrder)
{
    // Names run from n00000 to n01999 in row order. "zzz" sorts after them and "a" before them, so
    // one row crosses the whole list in one move. "n00700x" still sorts between n00700 and n00701,
    // so that row is repainted without moving. Swapping two names makes two ids trade places: two
    // moves, two repaints.
    const MergeCase cases[] = {
        {"first renamed to last", [](QList<Named>& t) { t[0].name = QStringLiteral("zzz"); }, 1, 0, 0, 1},
        {"last renamed to first", [](QList<Named>& t) { t.last().name = QStringLiteral("a"); }, 1, 0, 0, 1},
        {"one renamed in place", [](QList<Named>& t) { t[700].name += QStringLiteral("x"); }, 0, 0, 0, 1},
        {"two swapped", [](QList<Named>& t) { std::swap(t[10].name, t[1500].name); }, 2, 0, 0, 2},
        {"one gone, one new",
         [](QList<Named>& t) {
             t.removeAt(30);
             // Sorts just after n00500. One row out and one in keeps the total at 2000, which the
             // id comparison below relies on in every case.
             t.append({QStringLiteral("new"), QStringLiteral("n00500x")});
         },
         0, 1, 1, 0},
        {"nothing", [](QList<Named>&) {}, 0, 0, 0, 0},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        fill(2000);
        model->setLoadsEverything(true);
        read();
        // From the second case on, the model already holds 2000 rows from the case before, so the
        // row count alone could pass before the new read is in.
        ASSERT_TRUE(spinUntil([&] { return model->rowCount() == 2000 && !model->isFetching(); }));
        // No case touches this row itself, so the index must keep its id even where its row number
        // shifts: renaming the first row to last takes it from 1000 to 999.
        const QPersistentModelIndex kept = model->index(1000);
        const QString keptId = kept.data(kRecordIdRole).toString();

        // The spies start after the load, so they count the refresh alone.
        QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        setTable(c.change);
        refreshAndSettle();

        EXPECT_EQ(heldIds(), tableIdsInOrder(2000));
        EXPECT_EQ(moved.size(), c.moves);
        EXPECT_EQ(inserted.size(), c.inserts);
        EXPECT_EQ(removed.size(), c.removes);
        // Both corners of a dataChanged span are included, hence the + 1: a signal from row 700 to
        // row 700 counts as one row.
        int changedRows = 0;
        for (const QList<QVariant>& signal : changed)
            changedRows += signal[1].toModelIndex().row() - signal[0].toModelIndex().row() + 1;
        EXPECT_EQ(changedRows, c.changed);
        EXPECT_EQ(reset.size(), 0);
        ASSERT_TRUE(kept.isValid());
        EXPECT_EQ(kept.data(kRecordIdRole).toString(), keptId);
        // The id lookup follows every change.
        for (int row = 0; row < model->rowCount(); row += 97)
            EXPECT_EQ(model->rowOf(model->recordAt(row).id), row);
    }
}

TEST_F(PagedRefresh, ARefreshScrolledDeepReadsTheRowsOnScreenAndAPage)
{
    // More rows than the 2000 held below, so there is still something to fetch once the refresh is
    // done.
    fill(5000);
    read();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(holdRows(2000));
    model->setShown(true);
    model->setVisibleRows(1900, 1910);
    takeAsked();

    setTable([](QList<Named>& t) { t[1905].name += QStringLiteral("x"); });
    refreshAndSettle();

    const QList<Asked> reads = takeAsked();
    ASSERT_EQ(reads.size(), 1);
    const int start = 1900 - PagedListModelBase::kWindowMargin;
    // The window runs from `start` to row 1910 inclusive, and one page follows it. With a margin
    // of m rows that is 11 + m rows plus the page.
    EXPECT_EQ(reads[0].limit, 1910 - start + 1 + PagedListModelBase::kPageSize);
    ASSERT_TRUE(reads[0].after);
    // A cursor is exclusive, so it names the row just above the window. Looking it up by stored
    // position works because fill writes in sorted order and the added "x" moves nothing.
    EXPECT_EQ(reads[0].after->id, table.at(start - 1).id);
    // The changed row on screen shows its new name; the rows after the window went.
    EXPECT_EQ(model->recordAt(1905).name, table.at(1905).name);
    EXPECT_EQ(model->rowCount(), start + reads[0].limit);
    EXPECT_TRUE(model->canFetchMore({}));

    // Back at the top, the rows read before the refresh are read again, the rows below stay.
    setTable([](QList<Named>& t) { t[10].name += QStringLiteral("y"); });
    // No tick follows this change. Scrolling up must itself bring the read, because the refresh
    // left the rows above its window as they were.
    const int held = model->rowCount();
    const quint64 before = finishedReads;
    model->setVisibleRows(5, 15);
    ASSERT_TRUE(spinUntil([&] { return finishedReads > before && !model->isFetching(); }));
    const QList<Asked> back = takeAsked();
    ASSERT_EQ(back.size(), 1);
    // No cursor means the read began at the first row of the table.
    EXPECT_FALSE(back[0].after);
    EXPECT_EQ(model->recordAt(10).name, table.at(10).name);
    EXPECT_EQ(model->rowCount(), held);
    EXPECT_EQ(heldIds(), tableIdsInOrder(held));
}

TEST_F(PagedRefresh, AHiddenModelReadsOnlyOnceShown)
{
    fill(300);
    read();
    ASSERT_TRUE(settled());
    model->setShown(false);
    takeAsked();
    setTable([](QList<Named>& t) { t[0].name = QStringLiteral("changed"); });
    tick.set(tick.value() + 1);
    tick.set(tick.value() + 1);
    // Shows that no read was made, rather than none yet: events run, then a round trip through the
    // database thread lets a read queued there take its turn, then events run again.
    ASSERT_TRUE(runQueuedEvents());
    ASSERT_TRUE(answerFromDatabase(*database, [](AppDatabase&) { return true; }));
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_TRUE(takeAsked().isEmpty());

    const quint64 before = finishedReads;
    model->setShown(true);
    ASSERT_TRUE(spinUntil([&] { return finishedReads > before && !model->isFetching(); }));
    EXPECT_EQ(takeAsked().size(), 1) << "two ticks while hidden are one read";
    EXPECT_EQ(heldIds(), tableIdsInOrder(model->rowCount()));
}

TEST_F(PagedRefresh, APageCancelledByARefreshIsAskedForAgain)
{
    fill(600);
    read();
    ASSERT_TRUE(settled());
    {
        // With the thread held, the page cannot be answered before the tick, so the refresh is
        // sure to meet it in flight.
        DatabaseThreadHold held(*database);
        model->fetchMore({});
        tick.set(tick.value() + 1); // overtakes the page on its way
        held.release();
        ASSERT_TRUE(waitForFuture(held.task()));
    }
    // Nobody calls fetchMore again: the model asks for the page itself.
    ASSERT_TRUE(spinUntil([&] { return model->rowCount() == 2 * PagedListModelBase::kPageSize && !model->isFetching(); }));
    // Comparing ids, not just the count, would also show a page added twice or a gap between
    // pages.
    EXPECT_EQ(heldIds(), tableIdsInOrder(2 * PagedListModelBase::kPageSize));
}

TEST_F(PagedRefresh, AFailedLaterPageIsShownAndRetried)
{
    fill(500);
    read();
    ASSERT_TRUE(settled());
    QSignalSpy failures(model.get(), &PagedListModelBase::pageErrorChanged);
    // Fails reads that carry a cursor, so the first page is unaffected.
    table.failPages = true;
    model->fetchMore({});
    ASSERT_TRUE(spinUntil([&] { return !model->pageErrorText().isEmpty(); }));
    EXPECT_EQ(model->rowCount(), PagedListModelBase::kPageSize) << "the rows shown stay";
    // The two answers differ after a failure: nothing more is offered to fetchMore, yet the list
    // is not complete. retry() is the way on.
    EXPECT_FALSE(model->canFetchMore({}));
    EXPECT_FALSE(model->isAtEnd()) << "a failed page is not the end of the list";

    table.failPages = false;
    model->retry();
    ASSERT_TRUE(spinUntil([&] { return model->rowCount() == 2 * PagedListModelBase::kPageSize && !model->isFetching(); }));
    EXPECT_TRUE(model->pageErrorText().isEmpty());
    EXPECT_TRUE(model->canFetchMore({}));
}

// The reader gives each row its own shared pointer, and copying the row copies the pointer, so the
// use count is the number of copies of that row alive.
TEST_F(PagedRefresh, TheFinishedReadKeepsNoCopyOfTheRows)
{
    fill(50);
    read();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(runQueuedEvents());
    // The model's row is the only copy: the finished read gave its rows up.
    EXPECT_EQ(model->recordAt(0).copies.use_count(), 1);
}

} // namespace
} // namespace tallimor::test

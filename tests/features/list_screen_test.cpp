/*
 * Runs a list screen and its paged model inside a shown window, over a table that records the
 * reads it is asked for. A test shows the screen first, then hands the model a reader, which
 * starts the first load. Scrolling, a new tick value, a tab change or a page switch then leads to
 * further reads, and the test checks the rows held, what is visible and which reads were asked.
 * Answers arrive through the event loop, so checks come after a wait in settled, refreshed or
 * spinUntil.
 */
#include "../widgets/widget_test_support.h"
#include "core/clock.h"
#include "data/app_database.h"
#include "features/kit/async_view.h"
#include "features/kit/list_query.h"
#include "features/kit/list_screen.h"
#include "features/kit/paged_list_model.h"
#include "providers/int_state_provider.h"
#include "support/future_wait.h"
#include "widgets/empty_state.h"
#include "named_table.h"

#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tallimor::test {
namespace {

class NamedListScreen : public ListScreen {
public:
    NamedListScreen(const Texts& texts, PagedListModel<Named>* model)
        : ListScreen(texts, new EmptyState(QStringLiteral("people"), QStringLiteral("No names yet"), {}))
    {
        setModel(model);
    }
    using ListScreen::setTabEmptyStates;
};

// A list screen over a model of named rows, one page of a stack in a shown window, with
// another page to switch to (as the shell's branches are).
class ListFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = AppDatabase::openAt(folder.filePath(QStringLiteral("t.db")));
        window = themedWindow(600, 800);
        stack = new QStackedWidget;
        (new QVBoxLayout(window.get()))->addWidget(stack);
        model = new PagedListModel<Named>(*database, &tick, &namedCursor, &namedTile, window.get());
        QObject::connect(model, &PagedListModelBase::readFinished, [this] { ++finishedReads; });
    }

    void TearDown() override
    {
        // The window owns the stack, the screens in it and the model, so they go here, while the
        // database, the table and finishedReads they use still exist.
        window.reset();
        settle();
    }

    NamedListScreen* showScreen(const ListScreen::Texts& texts)
    {
        auto* screen = new NamedListScreen(texts, model);
        stack->addWidget(screen);
        stack->addWidget(other);
        stack->setCurrentWidget(screen);
        settle();
        return screen;
    }

    bool settled()
    {
        // Ready alone is not enough, since a further page can still be on its way to a model that
        // already has rows.
        return spinUntil([&] { return model->status() == PagedListModelBase::Status::Ready && !model->isFetching(); });
    }

    bool refreshed(const std::function<void()>& cause)
    {
        // The count is taken before the cause runs, so a read that finishes while cause() is still
        // running counts too. Waiting on settled() instead could return at once, because the model
        // is still Ready from the load before.
        const quint64 before = finishedReads;
        cause();
        return spinUntil([&] { return finishedReads > before && !model->isFetching(); });
    }

    const ListScreen::Texts texts{QStringLiteral("Names"), QStringLiteral("Search names"), QStringLiteral("add"),
                                  QStringLiteral("Add")};
    NamedTable table;
    // Members are destroyed in reverse order, so the database declared below closes before the
    // folder holding its file is removed.
    QTemporaryDir folder;
    std::unique_ptr<AppDatabase> database;
    // Tests raise this value to make the shown model read again.
    IntStateProvider tick;
    std::unique_ptr<QWidget> window;
    QStackedWidget* stack = nullptr;
    // Has no parent until showScreen adds it to the stack, which then owns it.
    QWidget* other = new QWidget;
    PagedListModel<Named>* model = nullptr;
    quint64 finishedReads = 0;
};

TEST_F(ListFrame, AFailedLaterPageShowsRetryAtTheEndAndRetryReadsIt)
{
    table.fill(500);
    NamedListScreen* screen = showScreen(texts);
    model->setReader(table.reader());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(screen->pageFailure()->isVisible());

    // Set only after the first page has arrived, so it is the second page that fails. The rows
    // already held must survive that failure, hence the exact page size below.
    table.failPages = true;
    screen->listView()->scrollToBottom(); // the view asks for the next page
    ASSERT_TRUE(spinUntil([&] { return screen->pageFailure()->isVisible(); }));
    EXPECT_EQ(model->rowCount(), PagedListModelBase::kPageSize);

    table.failPages = false;
    auto* retry = screen->pageFailure()->findChild<QPushButton*>(QStringLiteral("retryPage"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    // At least two pages rather than exactly two, as the view may ask for more before the check
    // runs.
    ASSERT_TRUE(spinUntil([&] { return model->rowCount() >= 2 * PagedListModelBase::kPageSize; }));
    ASSERT_TRUE(spinUntil([&] { return !screen->pageFailure()->isVisible(); }));
}

TEST_F(ListFrame, AHiddenListReadsNothingUntilShownAgain)
{
    table.fill(50);
    NamedListScreen* screen = showScreen(texts);
    model->setReader(table.reader());
    ASSERT_TRUE(settled());
    // Empties the record of the first load, so that what is taken later belongs to the steps
    // below.
    table.takeAsked();

    stack->setCurrentWidget(other); // the owner went to another branch
    settle();
    EXPECT_FALSE(model->isShown());
    table.change([](QList<Named>& rows) { rows[0].name = QStringLiteral("zz"); });
    tick.set(tick.value() + 1);
    // A round trip through the database, then the queued events, gives a read wrongly started by
    // the tick time to reach the record before it is checked.
    ASSERT_TRUE(answerFromDatabase(*database, [](AppDatabase&) { return true; }));
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_TRUE(table.takeAsked().isEmpty());

    // No tick is set here: showing the screen must by itself make up for the change missed while
    // hidden, and with a single read.
    ASSERT_TRUE(refreshed([&] { stack->setCurrentWidget(screen); }));
    EXPECT_EQ(table.takeAsked().size(), 1);
    EXPECT_EQ(heldIds(*model), table.idsInOrder(50));
}

TEST_F(ListFrame, AnEmptyListShowsItsFirstRowOnTheNextRefresh)
{
    NamedListScreen* screen = showScreen(texts);
    model->setReader(table.reader());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(screen->listView()->isVisible()) << "the empty face stands in for the rows";

    table.fill(1);
    ASSERT_TRUE(refreshed([&] { tick.set(tick.value() + 1); }));
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(screen->listView()->isVisible());
}

TEST_F(ListFrame, ScrolledToTheEndARefreshReadsTheRowsOnScreenAndAPage)
{
    table.fill(3000);
    NamedListScreen* screen = showScreen(texts);
    model->setReader(table.reader());
    ASSERT_TRUE(settled());
    while (model->rowCount() < 2000) {
        const int held = model->rowCount();
        screen->listView()->scrollToBottom();
        // The assertion also ends the loop, as a page that never arrives leaves the test instead
        // of scrolling forever.
        ASSERT_TRUE(spinUntil([&] { return model->rowCount() > held && !model->isFetching(); }));
    }
    // The last page moved the bottom further down. Scrolling there may ask for one more page,
    // which has to land before the record is emptied, or it would pass for the refresh's read.
    screen->listView()->scrollToBottom();
    settle();
    ASSERT_TRUE(runQueuedEvents());
    ASSERT_TRUE(settled());
    QListView* view = screen->listView();
    // The row of the tile just under the top edge of the viewport. It would be -1 with no tile
    // there, which the next assertion catches.
    const int firstShown = view->indexAt(QPoint(view->viewport()->width() / 2, 8)).row();
    ASSERT_GT(firstShown, 1500);
    table.takeAsked();

    ASSERT_TRUE(refreshed([&] { tick.set(tick.value() + 1); }));
    const QList<Asked> reads = table.takeAsked();
    ASSERT_GE(reads.size(), 1);
    // One screen of tiles plus a page and the margin, after the row just above them.
    EXPECT_LT(reads[0].limit, PagedListModelBase::kPageSize + 100);
    // A cursor must be set, meaning the read starts partway down the list and not at its first
    // row.
    ASSERT_TRUE(reads[0].after);
    // The table has not changed, so row numbers from before and after the refresh compare. With
    // firstShown at 1900, the read may start after row 1899 at the latest and row 1898 less the
    // window margin at the earliest.
    const int after = model->rowOf(reads[0].after->id);
    EXPECT_LT(after, firstShown);
    EXPECT_GE(after, firstShown - PagedListModelBase::kWindowMargin - 2);
}

TEST_F(ListFrame, EachTabIsItsOwnQueryReadForTheDayItRuns)
{
    ListScreen::Texts tabbed{QStringLiteral("Rentals"), {}, QStringLiteral("add"), QStringLiteral("New"),
                             {QStringLiteral("Active"), QStringLiteral("Done")}};
    NamedListScreen* screen = showScreen(tabbed);
    EXPECT_EQ(screen->searchField(), nullptr);
    ASSERT_NE(screen->tabBar(), nullptr);

    Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    // The readers can run on another thread than the test, so both sides lock before touching the
    // list of reads.
    QMutex mutex;
    QStringList reads;
    // Builds a reader whose single row has the tab's name as its id, so the id in row 0 tells
    // which tab's query was answered. The name is captured by value because the reader outlives
    // this call.
    const auto tab = [&](const QString& name) {
        return QueryReader<Named>([&, name](const ListQuery& query, const std::optional<PageCursor>&, int) {
            QMutexLocker lock(&mutex);
            reads << name + QLatin1Char(' ') + query.today.toString(Qt::ISODate);
            return QList<Named>{{name, name}};
        });
    };
    bindQueries<Named>(screen, model, {tab(QStringLiteral("active")), tab(QStringLiteral("done"))});
    ASSERT_TRUE(settled());
    EXPECT_EQ(model->recordAt(0).id, QStringLiteral("active"));

    ASSERT_TRUE(refreshed([&] { screen->tabBar()->setCurrentIndex(1); }));
    EXPECT_EQ(model->recordAt(0).id, QStringLiteral("done"));

    // Past midnight the next refresh reads for the new day.
    Clock::setFixed(QDateTime(QDate(2024, 5, 2), QTime(0, 1)));
    ASSERT_TRUE(refreshed([&] { tick.set(tick.value() + 1); }));
    Clock::setFixed(std::nullopt);
    QMutexLocker lock(&mutex);
    // The exact list also rules out extra reads: one for the first load, one for the tab change
    // and one for the tick, which stays on the second tab.
    EXPECT_EQ(reads, (QStringList{"active 2024-05-01", "done 2024-05-01", "done 2024-05-02"}));
}

TEST_F(ListFrame, EachTabShowsItsOwnEmptyFace)
{
    ListScreen::Texts tabbed{QStringLiteral("Sales"), {}, QStringLiteral("add"), QStringLiteral("New"),
                             {QStringLiteral("Offered"), QStringLiteral("Done")}};
    NamedListScreen* screen = showScreen(tabbed);
    screen->setTabEmptyStates({new EmptyState(QStringLiteral("sell"), QStringLiteral("Nothing offered")),
                               new EmptyState(QStringLiteral("sell"), QStringLiteral("Nothing done"))});
    const auto none = QueryReader<Named>([](const ListQuery&, const std::optional<PageCursor>&, int) {
        return QList<Named>{};
    });
    bindQueries<Named>(screen, model, {none, none});
    ASSERT_TRUE(settled());
    // A lambda that returns a value cannot use ASSERT, so a missing empty state yields an empty
    // title and a failed comparison instead of a crash.
    const auto shownTitle = [&] {
        EXPECT_EQ(screen->body()->face(), AsyncView::Face::Empty);
        EmptyState* empty = screen->body()->emptyState();
        EXPECT_TRUE(empty && empty->isVisible());
        return empty ? empty->title() : QString();
    };
    EXPECT_EQ(shownTitle(), QStringLiteral("Nothing offered"));
    // Back and forth: the face of a tab left is kept for its return.
    for (const char* expected : {"Nothing done", "Nothing offered", "Nothing done"}) {
        // Flips between index 0 and 1, so starting from 0 the loop visits 1, 0 and 1.
        ASSERT_TRUE(refreshed([&] { screen->tabBar()->setCurrentIndex(1 - screen->tabBar()->currentIndex()); }));
        EXPECT_EQ(shownTitle(), QString::fromLatin1(expected));
    }
    EXPECT_EQ(screen->findChildren<EmptyState*>().size(), 2) << "the first empty face has gone";
}

} // namespace
} // namespace tallimor::test

#include "provider_test_support.h"
#include "support/database_thread_hold.h"

#include <atomic>

using namespace tallimor;
using namespace tallimor::test;

// Loads overtaken while they still wait for the database thread, on a real threaded file.
class OvertakenQueuedLoad : public DatabaseProvidersTest {};

TEST_P(OvertakenQueuedLoad, OnlyTheNewestRunsAndPendingReadsGetItsValue)
{
    insertCustomer(QStringLiteral("c1"), QStringLiteral("Ada"));
    std::atomic<int> runs = 0;
    int calls = 0;
    // Each load answers the customer count and which loader call it was.
    AsyncProvider<std::pair<int, int>> provider(providers().refreshTickProvider, [&] {
        const int call = ++calls;
        return providers().onDatabase(customerReads, [&runs, call](CustomerReads& reads) {
            ++runs;
            return std::pair{reads.count(), call};
        });
    });
    QObject screen;
    int errorsSeen = 0;
    provider.watch(&screen, [&] { errorsSeen += provider.state().hasError() ? 1 : 0; });
    ASSERT_TRUE(settled(provider));
    ASSERT_EQ(runs.load(), 1);

    DatabaseThreadHold busy(*database);
    refreshAll(*container);
    QFuture<std::pair<int, int>> readBefore = provider.read();
    for (int tick = 0; tick < 4; ++tick)
        refreshAll(*container);
    QFuture<std::pair<int, int>> readAfter = provider.read();
    ASSERT_EQ(calls, 6);
    busy.release();
    ASSERT_TRUE(waitForFuture(busy.task()));

    ASSERT_TRUE(settled(provider));
    ASSERT_TRUE(finished(readBefore));
    ASSERT_TRUE(finished(readAfter));
    EXPECT_EQ(runs.load(), 2) << "the four overtaken loads were skipped";
    const std::pair newest{1, 6};
    ASSERT_TRUE(provider.state().hasData());
    EXPECT_EQ(*provider.state().data(), newest);
    EXPECT_EQ(readBefore.result(), newest);
    EXPECT_EQ(readAfter.result(), newest);
    EXPECT_EQ(errorsSeen, 0);
}

// Typing a search: each text is its own family entry, and the screen leaves the entry of
// the text before as it watches the next one.
TEST_P(OvertakenQueuedLoad, AnEntryNobodyWatchesAnyMoreDoesNotRunItsQueuedLoad)
{
    insertCustomer(QStringLiteral("c1"), QStringLiteral("Ada"));
    insertCustomer(QStringLiteral("c2"), QStringLiteral("Adam"));
    QStringList ran;
    AsyncFamily<QString, QStringList> search(providers().refreshTickProvider, [&](const QString& text) {
        return providers().onDatabase(customerReads, [&ran, text](CustomerReads& reads) {
            ran << text; // the database thread is the only writer, the test reads after it settled
            return reads.namesMatching(text);
        });
    });
    QObject screen;
    AsyncProvider<QStringList>* previous = search(QStringLiteral("A"));
    previous->watch(&screen, [] {});
    ASSERT_TRUE(settled(*previous));
    const QStringList firstResult = *previous->state().data();

    DatabaseThreadHold busy(*database);
    // A change elsewhere: the watched entry reloads, and keeps its data meanwhile.
    refreshAll(*container);
    ASSERT_TRUE(previous->isLoadRunning());
    for (const QString& text : {QStringLiteral("Ad"), QStringLiteral("Ada"), QStringLiteral("Adam")}) {
        previous->unwatch(&screen);
        previous = search(text);
        previous->watch(&screen, [] {});
    }
    // The entries left go back to waiting (on the next turn of the event loop).
    for (const QString& text : {QStringLiteral("A"), QStringLiteral("Ad"), QStringLiteral("Ada")})
        ASSERT_TRUE(settled(*search(text))) << qPrintable(text);
    busy.release();
    ASSERT_TRUE(waitForFuture(busy.task()));
    ASSERT_TRUE(settled(*previous));

    EXPECT_EQ(ran, (QStringList{QStringLiteral("A"), QStringLiteral("Adam")}));
    EXPECT_EQ(*previous->state().data(), QStringList{QStringLiteral("Adam")});
    AsyncProvider<QStringList>* skipped = search(QStringLiteral("Ada"));
    EXPECT_FALSE(skipped->isLoadRunning());
    EXPECT_FALSE(skipped->state().isLoading() && skipped->state().hasData());
    EXPECT_TRUE(skipped->isStale());
    // Watched again, it loads as a new entry would.
    skipped->watch(&screen, [] {});
    ASSERT_TRUE(settled(*skipped));
    EXPECT_EQ(*skipped->state().data(), (QStringList{QStringLiteral("Ada"), QStringLiteral("Adam")}));
    // The entry left while it reloaded keeps the data it had, no longer as loading.
    AsyncProvider<QStringList>* first = search(QStringLiteral("A"));
    EXPECT_FALSE(first->state().isLoading());
    ASSERT_TRUE(first->state().hasData());
    EXPECT_EQ(*first->state().data(), firstResult);
    EXPECT_TRUE(first->isStale());
}

INSTANTIATE_TEST_SUITE_P(Modes, OvertakenQueuedLoad, ::testing::Values(AppDatabase::Mode::Threaded), modeName);

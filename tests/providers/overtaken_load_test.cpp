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

INSTANTIATE_TEST_SUITE_P(Modes, OvertakenQueuedLoad, ::testing::Values(AppDatabase::Mode::Threaded), modeName);

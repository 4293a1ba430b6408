#include "provider_test_support.h"

#include <QSemaphore>
#include <atomic>

using namespace tallimor;
using namespace tallimor::test;

// Loads overtaken while they still wait for the database thread, on a real threaded file.
class OvertakenQueuedLoad : public DatabaseProvidersTest {
protected:
    void TearDown() override
    {
        // Never leave the database thread blocked, nor free the semaphores under it.
        release.release(8);
        database->run([](AppDatabase&) {}).waitForFinished();
        DatabaseProvidersTest::TearDown();
    }

    // Holds the database thread until release; answers once it is held.
    QFuture<void> holdDatabaseThread()
    {
        auto future = database->run([this](AppDatabase&) {
            held.release();
            release.acquire();
        });
        held.acquire();
        return future;
    }

    QSemaphore held;
    QSemaphore release;
};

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

    QFuture<void> busy = holdDatabaseThread();
    refreshAll(*container);
    QFuture<std::pair<int, int>> readBefore = provider.read();
    for (int tick = 0; tick < 4; ++tick)
        refreshAll(*container);
    QFuture<std::pair<int, int>> readAfter = provider.read();
    ASSERT_EQ(calls, 6);
    release.release();
    ASSERT_TRUE(waitForFuture(busy));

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

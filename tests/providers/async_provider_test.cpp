/*
 * Checks how a provider loads a value, keeps it and tells its watchers, driven by a tick that
 * marks the value out of date. A watched provider reloads on a tick, while an unwatched one just
 * turns stale and loads at the next watch or read. The database tests run in inline and threaded
 * mode and count loader calls, so a needless load shows up as well as a missing one. The remaining
 * tests use hand-completed or throwing loaders to fix the order of answers, failures and
 * destruction exactly.
 */
#include "provider_test_support.h"

#include "data/database_error.h"
#include "data/error_sentence.h"

#include <QPointer>
#include <sqlite3.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The customer count, loaded on the database thread, with its loader calls counted.
struct CountedCustomerCount {
    // Raised when the loader is called, before its answer is known, so overtaken and abandoned
    // loads count too.
    int loads = 0;
    std::unique_ptr<AsyncProvider<int>> provider;
};

} // namespace

class AsyncProviderOnDatabase : public DatabaseProvidersTest {
protected:
    // Builds a new provider on each call but leaves the load count as it was, so a test calls this
    // once and keeps the reference. Nothing is loaded until the provider is watched or read.
    CountedCustomerCount& customerCount()
    {
        m_count.provider = std::make_unique<AsyncProvider<int>>(providers().refreshTickProvider, [this] {
            ++m_count.loads;
            return providers().onDatabase(customerReads, [](CustomerReads& reads) { return reads.count(); });
        });
        return m_count;
    }

private:
    CountedCustomerCount m_count;
};

// Three loads are expected: one for the watch and one for each tick. The second tick may come
// while the first reload is still running, and the provider must still end on the answer that
// includes the third customer.
TEST_P(AsyncProviderOnDatabase, TwoRefreshAllCallsRaiseTheTickByTwoAndEndWithTheLatestData)
{
    insertCustomer(QStringLiteral("c1"), QStringLiteral("Ada"));
    auto& count = customerCount();
    QObject screen;
    // A customer count cannot be negative, so -1 clearly marks a notification that came without
    // data.
    QList<std::pair<bool, int>> seen; // (loading, data or -1)
    count.provider->watch(&screen, [&] {
        const auto& state = count.provider->state();
        seen.append({state.isLoading(), state.data() ? *state.data() : -1});
    });
    ASSERT_TRUE(settled(*count.provider));
    ASSERT_NE(count.provider->state().data(), nullptr);
    EXPECT_EQ(*count.provider->state().data(), 1);

    insertCustomer(QStringLiteral("c2"), QStringLiteral("Grace"));
    refreshAll(*container);
    insertCustomer(QStringLiteral("c3"), QStringLiteral("Edsger"));
    refreshAll(*container);
    EXPECT_EQ(container->refreshTick().value(), 2);
    ASSERT_TRUE(settled(*count.provider));

    const auto& state = count.provider->state();
    EXPECT_FALSE(state.isLoading());
    ASSERT_NE(state.data(), nullptr);
    EXPECT_EQ(*state.data(), 3);
    EXPECT_EQ(count.loads, 3);
    // The screen saw the reload start with the old figure still on show.
    EXPECT_TRUE(seen.contains(std::pair{true, 1}));
    EXPECT_EQ(seen.last(), (std::pair{false, 3}));
}

TEST_P(AsyncProviderOnDatabase, UnwatchedProviderDoesNoWorkUntilWatchedOrRead)
{
    auto& count = customerCount();
    refreshAll(*container);
    refreshAll(*container);
    EXPECT_EQ(count.loads, 0);
    // A provider that has not loaded yet counts as stale, which is what makes the first watch
    // load.
    EXPECT_TRUE(count.provider->isStale());

    {
        // The watcher lives in its own block, so its destruction ends the watch and the ticks
        // further down find the provider unwatched.
        QObject screen;
        count.provider->watch(&screen, [] {});
        EXPECT_EQ(count.loads, 1);
        ASSERT_TRUE(settled(*count.provider));
        EXPECT_EQ(*count.provider->state().data(), 0);
    }

    insertCustomer(QStringLiteral("c1"), QStringLiteral("Ada"));
    // Staleness does not add up: two ticks without a watcher lead to one load at the next read,
    // taking the count from 1 to 2.
    refreshAll(*container);
    refreshAll(*container);
    EXPECT_EQ(count.loads, 1);
    EXPECT_TRUE(count.provider->isStale());
    EXPECT_EQ(*count.provider->state().data(), 0); // the old value stays until used

    QFuture<int> read = count.provider->read();
    EXPECT_EQ(count.loads, 2);
    ASSERT_TRUE(finished(read));
    EXPECT_EQ(read.result(), 1);

    // A fresh value is answered without loading again.
    QFuture<int> again = count.provider->read();
    ASSERT_TRUE(finished(again));
    EXPECT_EQ(again.result(), 1);
    EXPECT_EQ(count.loads, 2);
}

TEST_P(AsyncProviderOnDatabase, WatchEndsWhenTheWatchingObjectIsDestroyed)
{
    auto& count = customerCount();
    auto screen = std::make_unique<QObject>();
    int rebuilds = 0;
    count.provider->watch(screen.get(), [&] { ++rebuilds; });
    ASSERT_TRUE(settled(*count.provider));
    // The number of notifications during the first load is not what is tested, so it is kept as a
    // baseline that must not grow once the watcher is gone.
    const int rebuildsWhileShown = rebuilds;

    screen.reset();
    EXPECT_FALSE(count.provider->isWatched());
    refreshAll(*container);
    EXPECT_TRUE(count.provider->isStale());
    EXPECT_EQ(count.loads, 1);
    EXPECT_EQ(rebuilds, rebuildsWhileShown);
}

TEST_P(AsyncProviderOnDatabase, FailedLoadHoldsTheErrorAndTheNextTickRetries)
{
    // The scratch table does not exist yet, so the first load fails inside SQLite. The same loader
    // succeeds later, once the test has created the table and a tick asks for another try.
    AsyncProvider<int> scratchCount(providers().refreshTickProvider, [this] {
        return providers().appDatabase().run([](AppDatabase& db) {
            return db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM scratch")).first().value(QStringLiteral("n")).toInt();
        });
    });
    QObject screen;
    scratchCount.watch(&screen, [] {});
    ASSERT_TRUE(settled(scratchCount));
    EXPECT_TRUE(scratchCount.state().hasError());
    EXPECT_FALSE(scratchCount.state().hasData());
    // The owner's words; SQLite's own ("no such table") stays in the log.
    EXPECT_EQ(scratchCount.state().error(), databaseErrorSentence(SQLITE_ERROR));

    QFuture<int> read = scratchCount.read();
    ASSERT_TRUE(finished(read));
    // The state carries a sentence fit for the screen, while a reader of the future gets the
    // exception itself with its type.
    EXPECT_THROW(read.result(), DatabaseError);

    exec(QStringLiteral("CREATE TABLE scratch (id INTEGER PRIMARY KEY)"));
    exec(QStringLiteral("INSERT INTO scratch DEFAULT VALUES"));
    refreshAll(*container);
    ASSERT_TRUE(settled(scratchCount));
    EXPECT_FALSE(scratchCount.state().hasError());
    ASSERT_NE(scratchCount.state().data(), nullptr);
    EXPECT_EQ(*scratchCount.state().data(), 1);
}

TEST_P(AsyncProviderOnDatabase, DetailOfADeletedRecordIsAbsentAfterTheNextTick)
{
    // The id is captured by value for the read, which may outlive the loader call.
    AsyncFamily<QString, std::optional<QString>> customerName(providers().refreshTickProvider, [this](const QString& id) {
        return providers().onDatabase(customerReads, [id](CustomerReads& reads) { return reads.nameOf(id); });
    });
    insertCustomer(QStringLiteral("c1"), QStringLiteral("Ada Lovelace"));
    AsyncProvider<std::optional<QString>>* detail = customerName(QStringLiteral("c1"));
    QObject screen;
    detail->watch(&screen, [] {});
    ASSERT_TRUE(settled(*detail));
    ASSERT_NE(detail->state().data(), nullptr);
    EXPECT_EQ(*detail->state().data(), std::optional(QStringLiteral("Ada Lovelace")));

    exec(QStringLiteral("DELETE FROM customers WHERE id = ?"), {QStringLiteral("c1")});
    refreshAll(*container);
    ASSERT_TRUE(settled(*detail));
    // Two levels are checked here. The load succeeded, so the state has data, but that data is an
    // empty optional: a deleted record is a valid answer and not an error.
    ASSERT_TRUE(detail->state().hasData());
    EXPECT_FALSE(detail->state().data()->has_value());
}

// The watch and the tick each start a load, and the provider is destroyed without waiting for
// either. In threaded mode their answers can still be on the way at that moment.
TEST_P(AsyncProviderOnDatabase, ProviderDestroyedDuringALoadIgnoresItsAnswer)
{
    auto& count = customerCount();
    QObject screen;
    count.provider->watch(&screen, [] {});
    refreshAll(*container);
    count.provider.reset();
    // Statements run in order, so once this one answers the earlier loads have too.
    QFuture<int> later = database->run([](AppDatabase&) { return 1; });
    ASSERT_TRUE(finished(later));
    // The late answers arrive as events; handling them must not touch the dead provider.
    QCoreApplication::processEvents();
    EXPECT_EQ(count.loads, 2);
}

TEST_P(AsyncProviderOnDatabase, LoaderUsingAMissingDatabaseShowsTheOverrideError)
{
    ProviderContainer bare;
    // The container is declared before the provider because the loader refers to it and must not
    // outlive it. Here appDatabase() fails within the loader, so the error is in the state as soon
    // as watch() returns.
    AsyncProvider<int> count(bare.providers().refreshTickProvider, [&bare] {
        return bare.appDatabase().run([](AppDatabase&) { return 0; });
    });
    QObject screen;
    count.watch(&screen, [] {});
    ASSERT_TRUE(count.state().hasError());
    EXPECT_EQ(count.state().error(), QStringLiteral("appDatabaseProvider must be overridden"));
}

INSTANTIATE_TEST_SUITE_P(Modes, AsyncProviderOnDatabase,
                         ::testing::Values(AppDatabase::Mode::Inline, AppDatabase::Mode::Threaded), modeName);

// Loads completed by hand, out of order.

struct CompletionOrder {
    const char* name;
    std::vector<int> order; // loader calls 2 and 3, in the order they answer
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of as raw
// bytes.
void PrintTo(const CompletionOrder& order, std::ostream* out)
{
    *out << order.name;
}

class OvertakenReload : public ::testing::TestWithParam<CompletionOrder> {};

// Load 1 gives the provider a value, then two ticks start loads 2 and 3 before either has
// answered. Whichever answers first, "third" must be the final value and "second" must not appear
// at any point.
TEST_P(OvertakenReload, OnlyTheNewestLoadIsKept)
{
    IntStateProvider tick;
    ControlledLoader<QString> loader;
    AsyncProvider<QString> provider(tick, [&loader] { return loader(); });
    QObject screen;
    provider.watch(&screen, [] {});
    loader.complete(1, QStringLiteral("first"));
    ASSERT_EQ(*provider.state().data(), QStringLiteral("first"));

    tick.set(1);
    // Taken while load 2 is the newest. It starts no load of its own, as the three calls below
    // show, and it must follow on to load 3 and finish with "third" when load 2 is overtaken.
    QFuture<QString> read = provider.read();
    tick.set(2);
    ASSERT_EQ(loader.calls(), 3);
    EXPECT_TRUE(provider.state().isLoading());
    EXPECT_EQ(*provider.state().data(), QStringLiteral("first"));

    // Loader calls are numbered from 1, so the empty string fills index 0 and lets a call number
    // pick its own answer.
    const QStringList answers{QString(), QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    for (int call : GetParam().order) {
        loader.complete(call, answers.at(call));
        // With the order 2, 3 this catches an overtaken answer shown too early; with 3, 2 it
        // catches one that replaces the newer value.
        EXPECT_NE(*provider.state().data(), QStringLiteral("second"));
    }
    EXPECT_FALSE(provider.state().isLoading());
    EXPECT_EQ(*provider.state().data(), QStringLiteral("third"));
    ASSERT_TRUE(read.isFinished());
    EXPECT_EQ(read.result(), QStringLiteral("third"));
}

INSTANTIATE_TEST_SUITE_P(Orders, OvertakenReload,
                         ::testing::Values(CompletionOrder{"OlderFirst", {2, 3}}, CompletionOrder{"NewerFirst", {3, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AsyncProvider, LoadFailingAfterDataShowsTheErrorThenRecovers)
{
    IntStateProvider tick;
    ControlledLoader<int> loader;
    AsyncProvider<int> provider(tick, [&loader] { return loader(); });
    QObject screen;
    provider.watch(&screen, [] {});
    loader.complete(1, 10);

    tick.set(1);
    // The provider already holds 10 from the first load, so this covers a failure after a success.
    // The text shown is chosen from the SQLite code, not from the message given here.
    loader.fail(2, std::make_exception_ptr(DatabaseError(QStringLiteral("database is locked"), SQLITE_BUSY)));
    EXPECT_TRUE(provider.state().hasError());
    EXPECT_EQ(provider.state().error(), databaseErrorSentence(SQLITE_BUSY));

    tick.set(2);
    EXPECT_TRUE(provider.state().isLoading());
    loader.complete(3, 11);
    EXPECT_EQ(*provider.state().data(), 11);
    EXPECT_FALSE(provider.state().hasError());
}

// The loader throws before it has any future to return. The provider must turn that into a
// finished, failed read instead of letting the exception escape from read(). For this plain
// exception the state shows its own text.
TEST(AsyncProvider, LoaderThrowingAtOnceCountsAsAFailedLoad)
{
    IntStateProvider tick;
    AsyncProvider<int> provider(tick, []() -> QFuture<int> { throw std::runtime_error("no repository"); });
    QFuture<int> read = provider.read();
    ASSERT_TRUE(read.isFinished());
    EXPECT_THROW(read.result(), std::runtime_error);
    EXPECT_EQ(provider.state().error(), QStringLiteral("no repository"));
}

TEST(AsyncProvider, DestroyedWhileLoadingIgnoresTheLateAnswer)
{
    IntStateProvider tick;
    ControlledLoader<int> loader;
    auto provider = std::make_unique<AsyncProvider<int>>(tick, [&loader] { return loader(); });
    QFuture<int> read = provider->read();
    provider.reset();
    EXPECT_TRUE(read.isCanceled()); // the action waiting on it hears of it
    loader.complete(1, 5);          // lands on nothing
    // The tick outlives the provider, so raising it must not reach the destroyed one; the loader
    // stays at one call.
    tick.set(1);
    EXPECT_EQ(loader.calls(), 1);
}

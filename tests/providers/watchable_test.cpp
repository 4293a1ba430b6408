/*
 * Checks the watching rules on IntStateProvider, ChangeCounter and AsyncNotifier, then the states
 * an AsyncValue can take. A watch is tied to a QObject context: its callback runs once
 * immediately, then on each change until the context is unwatched or destroyed. The callback gets
 * no arguments, so watchers read the current value from the object they watch.
 */
#include "providers/async_notifier.h"
#include "providers/async_value.h"
#include "providers/change_counter.h"
#include "providers/int_state_provider.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace tallimor;

TEST(Watchable, CallsBackAtOnceAndOnEveryChangeWhileTheContextLives)
{
    IntStateProvider state;
    QList<int> seen;
    auto context = std::make_unique<QObject>();
    state.watch(context.get(), [&] { seen << state.value(); });
    EXPECT_EQ(seen, QList<int>{0});
    EXPECT_TRUE(state.isWatched());

    state.set(5);
    state.set(5); // the same value still notifies
    EXPECT_EQ(seen, (QList<int>{0, 5, 5}));

    // Destroying the context ends the watch without a call to unwatch(), so set(6) below adds
    // nothing to the list.
    context.reset();
    EXPECT_FALSE(state.isWatched());
    state.set(6);
    EXPECT_EQ(seen, (QList<int>{0, 5, 5}));
}

TEST(Watchable, CountsContextsAndUnwatchEndsOnlyThatContext)
{
    ChangeCounter counter;
    QObject first;
    QObject second;
    int firstCalls = 0;
    int secondCalls = 0;
    counter.watch(&first, [&] { ++firstCalls; });
    counter.watch(&first, [&] { ++firstCalls; });
    counter.watch(&second, [&] { ++secondCalls; });
    // Two callbacks on the same context count as one watcher, though both of them run.
    EXPECT_EQ(counter.watcherCount(), 2);

    // Removes both callbacks of this context, so the bump reaches only the second one.
    counter.unwatch(&first);
    EXPECT_EQ(counter.watcherCount(), 1);
    counter.bump();
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(firstCalls, 2);  // the two immediate calls only
    EXPECT_EQ(secondCalls, 2); // immediate call and the bump

    counter.unwatch(&second);
    EXPECT_FALSE(counter.isWatched());
}

namespace {
// Gives the test two ways to change the state from outside, one to data and one to an error.
class SessionLike : public AsyncNotifier<QString> {
public:
    void signIn(const QString& user) { setState(AsyncValue<QString>::withData(user)); }
    void failWith(const QString& message)
    {
        // The message is wrapped in an exception because an error state is built from an
        // exception_ptr; error() gives its text back.
        setState(AsyncValue<QString>::withError(std::make_exception_ptr(std::runtime_error(message.toStdString()))));
    }
};
} // namespace

TEST(AsyncNotifier, StartsLoadingAndNotifiesEveryStateChange)
{
    SessionLike session;
    EXPECT_TRUE(session.state().isLoading());
    EXPECT_FALSE(session.state().hasData());

    int calls = 0;
    QObject screen;
    session.watch(&screen, [&] { ++calls; });
    session.signIn(QStringLiteral("owner@example.com"));
    // data() is a pointer that can be null, so it is checked before it is dereferenced.
    ASSERT_NE(session.state().data(), nullptr);
    EXPECT_EQ(*session.state().data(), QStringLiteral("owner@example.com"));

    session.failWith(QStringLiteral("Invalid login credentials"));
    EXPECT_TRUE(session.state().hasError());
    // The failure replaces the state, and the user signed in before is not kept beside the error.
    EXPECT_FALSE(session.state().hasData());
    EXPECT_EQ(session.state().error(), QStringLiteral("Invalid login credentials"));
    // One immediate call, one for the sign-in and one for the failure.
    EXPECT_EQ(calls, 3);
}

TEST(AsyncValue, ReloadingKeepsDataAndErrorsCarryTheirText)
{
    const auto loaded = AsyncValue<int>::withData(7);
    const auto reloading = loaded.reloading();
    EXPECT_TRUE(reloading.isLoading());
    ASSERT_NE(reloading.data(), nullptr);
    EXPECT_EQ(*reloading.data(), 7);

    const auto failed = AsyncValue<int>::withError(std::make_exception_ptr(std::runtime_error("disk I/O error")));
    EXPECT_EQ(failed.error(), QStringLiteral("disk I/O error"));
    // Reloading keeps only data that was there, and a failed value has none.
    EXPECT_FALSE(failed.reloading().hasData());
    // A thrown int has no what() text, so a general message stands in.
    EXPECT_EQ(AsyncValue<int>::withError(std::make_exception_ptr(42)).error(), QStringLiteral("Something went wrong."));
}

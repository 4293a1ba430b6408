/*
 * Checks which database a ProviderContainer hands out, how its refresh tick counts, and when a
 * provider's value may still be replaced. A container can be built without a database: the error
 * comes only when one is asked for, so the tick test needs none. The replacement test uses
 * PlainProvider alone, with a counter showing whether its function ran.
 */
#include "providers/provider_test_support.h"

#include <stdexcept>

using namespace tallimor;
using namespace tallimor::test;

TEST(ProviderContainer, DatabaseWithoutTheOverrideThrowsAStateError)
{
    ProviderContainer container;
    try {
        container.appDatabase();
        FAIL() << "appDatabase() answered without an override";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "appDatabaseProvider must be overridden");
    }
    EXPECT_THROW(container.providers().appDatabaseProvider.get(), std::logic_error);
}

TEST(ProviderContainer, OverrideIsTheDatabaseEveryProviderShares)
{
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database =
        AppDatabase::openAt(dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Inline);
    ProviderContainer container(database);
    // Compares addresses, so an equal copy of the database would not pass.
    EXPECT_EQ(&container.appDatabase(), database.get());
    EXPECT_EQ(container.providers().appDatabaseProvider.get(), database);
}

TEST(ProviderContainer, RefreshAllRaisesTheTickFromZeroByOne)
{
    ProviderContainer container;
    EXPECT_EQ(container.providers().refreshTickProvider.value(), 0);
    int notices = 0;
    QObject screen;
    container.refreshTick().watch(&screen, [&] { ++notices; });
    refreshAll(container);
    refreshAll(container);
    EXPECT_EQ(container.refreshTick().value(), 2);
    EXPECT_EQ(notices, 3); // the immediate call and one per refresh
}

// A tool without the account service gives the session its own service; once the
// controller was built over the real one, swapping it would split the session.
TEST(ProviderContainer, APlainProviderTakesAGivenValueOnlyBeforeItsFirstUse)
{
    int computed = 0;
    PlainProvider<int> provider([&computed] { return ++computed; });
    provider.overrideWith(7);
    EXPECT_EQ(provider.get(), 7);
    EXPECT_EQ(computed, 0);

    // The counter is still 0 here, so the first get() answers 1. A second run of the function
    // would answer 2, so the last check shows that the refused override left the kept value in
    // place.
    PlainProvider<int> used([&computed] { return ++computed; });
    EXPECT_EQ(used.get(), 1);
    EXPECT_THROW(used.overrideWith(9), std::logic_error);
    EXPECT_EQ(used.get(), 1);
}

#include "provider_test_support.h"

#include <QHash>

using namespace tallimor;
using namespace tallimor::test;

namespace {

constexpr int kKept = int(AsyncFamily<QString, QStringList>::kKeptIdle);

QString searchNumber(int i)
{
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

// A family of customer searches over a real file, its loads counted per search. Every
// search matches one customer, "Name <search>".
class FamilyEviction : public DatabaseProvidersTest {
protected:
    void SetUp() override
    {
        DatabaseProvidersTest::SetUp();
        for (int i = 0; i < kSearches; ++i)
            insertCustomer(QStringLiteral("c%1").arg(i), QStringLiteral("Name ") + searchNumber(i));
        searches = std::make_unique<AsyncFamily<QString, QStringList>>(
            providers().refreshTickProvider, [this](const QString& search) {
                ++loads[search];
                return providers().onDatabase(customerReads, [search](CustomerReads& reads) { return reads.namesMatching(search); });
            });
    }

    // What a screen does: watches the search until it shows, then goes.
    void showAndLeave(const QString& search)
    {
        AsyncProvider<QStringList>* entry = (*searches)(search);
        QObject screen;
        entry->watch(&screen, [] {});
        ASSERT_TRUE(settled(*entry));
    }

    bool holdsData(const QString& search) { return (*searches)(search)->state().hasData(); }

    static constexpr int kSearches = kKept + 4;
    std::unique_ptr<AsyncFamily<QString, QStringList>> searches;
    QHash<QString, int> loads;
};

TEST_P(FamilyEviction, OnlyTheMostRecentIdleEntriesKeepTheirDataAndAnEvictedOneLoadsAgain)
{
    for (int i = 0; i < kSearches; ++i)
        showAndLeave(searchNumber(i));
    ASSERT_EQ(searches->entryCount(), std::size_t(kSearches));

    const int evicted = kSearches - kKept;
    for (int i = 0; i < kSearches; ++i) {
        AsyncProvider<QStringList>* entry = (*searches)(searchNumber(i));
        if (i < evicted) {
            EXPECT_FALSE(entry->state().hasData()) << i;
            EXPECT_TRUE(entry->isStale()) << i;
        } else {
            ASSERT_TRUE(entry->state().hasData()) << i;
            EXPECT_EQ(*entry->state().data(), QStringList{QStringLiteral("Name ") + searchNumber(i)});
        }
    }

    // The kept ones show at once, without a load.
    for (int i = evicted; i < kSearches; ++i) {
        AsyncProvider<QStringList>* entry = (*searches)(searchNumber(i));
        QObject screen;
        entry->watch(&screen, [] {});
        EXPECT_FALSE(entry->isLoadRunning()) << i;
        EXPECT_EQ(loads.value(searchNumber(i)), 1) << i;
    }

    // An evicted one is the same object, and loads its own data again when watched or read.
    const QString first = searchNumber(0);
    AsyncProvider<QStringList>* again = (*searches)(first);
    QObject screen;
    again->watch(&screen, [] {});
    ASSERT_TRUE(settled(*again));
    EXPECT_EQ(loads.value(first), 2);
    ASSERT_TRUE(again->state().hasData());
    EXPECT_EQ(*again->state().data(), QStringList{QStringLiteral("Name 00")});

    const QString second = searchNumber(1);
    QFuture<QStringList> read = (*searches)(second)->read();
    ASSERT_TRUE(finished(read));
    EXPECT_EQ(read.result(), QStringList{QStringLiteral("Name 01")});
    EXPECT_EQ(loads.value(second), 2);
}

TEST_P(FamilyEviction, AWatchedEntryIsNeverDropped)
{
    const QString watchedSearch = searchNumber(0);
    AsyncProvider<QStringList>* watched = (*searches)(watchedSearch);
    QObject screen;
    watched->watch(&screen, [] {});
    ASSERT_TRUE(settled(*watched));

    // Every other search is newer than the watched one, and more than are kept.
    for (int i = 1; i < kSearches; ++i)
        showAndLeave(searchNumber(i));
    for (int i = 1; i < kSearches; ++i)
        showAndLeave(searchNumber(i));

    ASSERT_TRUE(watched->state().hasData());
    EXPECT_EQ(*watched->state().data(), QStringList{QStringLiteral("Name 00")});
    EXPECT_EQ(loads.value(watchedSearch), 1);
    EXPECT_FALSE(watched->isStale());

    // Once left it is the most recent idle entry, so it stays while older ones go.
    watched->unwatch(&screen);
    EXPECT_TRUE(holdsData(watchedSearch));
    EXPECT_FALSE(holdsData(searchNumber(kSearches - kKept)));
}

INSTANTIATE_TEST_SUITE_P(Modes, FamilyEviction,
                         ::testing::Values(AppDatabase::Mode::Inline, AppDatabase::Mode::Threaded), modeName);

TEST(FamilyEvictionOfLoadingEntries, AnEntryWaitedOnKeepsItsDataAndItsReadGetsTheNewValue)
{
    IntStateProvider tick;
    ControlledLoader<int> loader;
    QList<int> calledFor; // the key of each loader call, in order
    AsyncFamily<int, int> family(tick, [&](const int& key) {
        calledFor << key;
        return loader();
    });
    auto loadNow = [&](int key) {
        QFuture<int> read = family(key)->read();
        loader.complete(loader.calls(), key * 10);
        EXPECT_TRUE(read.isFinished());
    };

    loadNow(0);
    tick.set(1); // nobody watches: entry 0 is only marked stale, keeping its value
    QFuture<int> waiting = family(0)->read(); // reloads; the reader waits
    const int reloadCall = loader.calls();
    ASSERT_TRUE(family(0)->isLoadRunning());

    // Enough newer values loaded and left to push entry 0 out, were it idle.
    for (int key = 1; key <= kKept + 2; ++key)
        loadNow(key);
    ASSERT_TRUE(family(0)->state().hasData());
    EXPECT_EQ(*family(0)->state().data(), 0);

    loader.complete(reloadCall, 7);
    ASSERT_TRUE(waiting.isFinished());
    EXPECT_EQ(waiting.result(), 7);
    ASSERT_TRUE(family(0)->state().hasData());
    EXPECT_EQ(*family(0)->state().data(), 7);
    EXPECT_EQ(calledFor.count(0), 2);
    // The oldest of the others went instead.
    EXPECT_FALSE(family(1)->state().hasData());
}

TEST(FamilyEvictionOfValues, AnEvictedValueIsFreed)
{
    IntStateProvider tick;
    AsyncFamily<int, std::shared_ptr<int>> family(tick, [](const int& key) {
        return QtFuture::makeReadyFuture(std::make_shared<int>(key));
    });
    std::vector<std::weak_ptr<int>> values;
    for (int key = 0; key <= kKept; ++key) {
        QFuture<std::shared_ptr<int>> read = family(key)->read();
        ASSERT_TRUE(read.isFinished());
        values.push_back(read.result());
    }
    EXPECT_FALSE(family(0)->state().hasData());
    EXPECT_TRUE(values.front().expired()) << "something still holds the evicted value";
    EXPECT_FALSE(values.back().expired());
}

/*
 * Checks a family of providers looked up by a parameter: equal keys must lead to one shared entry,
 * and an entry must load when it is used, not when it is looked up. The first test runs with the
 * database inline and on its own thread, and keeps a list of the filters its loader was called
 * with to show which entries did work. The second needs no database, because its loader answers at
 * once with a number made from the key.
 */
#include "provider_test_support.h"

using namespace tallimor;
using namespace tallimor::test;

namespace tallimor::test {

// A filter key like the inventory list's: equal by value, hashed by qHash beside it.
struct NameFilter {
    // Absent and empty text are two different keys, although the loader below asks for the same
    // names in both cases.
    std::optional<QString> search;
    bool activeOnly = false;
    friend bool operator==(const NameFilter&, const NameFilter&) = default;
};

// Has to agree with operator==, so it covers the same two fields. Absent text is hashed as an
// empty string, and has_value() is mixed in to keep it apart from text that is present but empty.
size_t qHash(const NameFilter& filter, size_t seed = 0)
{
    return qHashMulti(seed, filter.search.value_or(QString()), filter.search.has_value(), filter.activeOnly);
}

enum class Shade { Light, Dark };

} // namespace tallimor::test

class AsyncFamilyOnDatabase : public DatabaseProvidersTest {};

TEST_P(AsyncFamilyOnDatabase, EqualParametersShareOneEntryAndEachEntryLoadsOnce)
{
    insertCustomer(QStringLiteral("c1"), QStringLiteral("Ada Lovelace"));
    insertCustomer(QStringLiteral("c2"), QStringLiteral("Grace Hopper"));
    QList<NameFilter> loads;
    AsyncFamily<NameFilter, QStringList> names(providers().refreshTickProvider, [&](const NameFilter& filter) {
        loads << filter;
        // The filter is captured by value because the read may run on the database thread after
        // the loader has returned.
        return providers().onDatabase(customerReads, [filter](CustomerReads& reads) {
            return reads.namesMatching(filter.search.value_or(QString()));
        });
    });

    const NameFilter all{};
    const NameFilter ada{QStringLiteral("Ada"), false};
    AsyncProvider<QStringList>* allEntry = names(all);
    EXPECT_EQ(names(NameFilter{}), allEntry);
    EXPECT_EQ(names(NameFilter{QStringLiteral("Ada"), false}), names(ada));
    EXPECT_NE(names(ada), allEntry);
    EXPECT_NE(names(NameFilter{QStringLiteral("Ada"), true}), names(ada));
    EXPECT_NE(names(NameFilter{QString(), false}), allEntry); // empty text is not absent
    // The keys so far are no filter, "Ada", "Ada" with active only, and empty text. Looking them
    // up made four entries but called no loader.
    EXPECT_EQ(names.entryCount(), 4u);
    EXPECT_TRUE(loads.isEmpty());

    QObject screen;
    allEntry->watch(&screen, [] {});
    names(ada)->watch(&screen, [] {});
    names(NameFilter{QStringLiteral("Ada"), false})->watch(&screen, [] {});
    ASSERT_TRUE(settled(*allEntry));
    ASSERT_TRUE(settled(*names(ada)));
    EXPECT_EQ(loads, (QList<NameFilter>{all, ada}));
    EXPECT_EQ(*allEntry->state().data(), (QStringList{QStringLiteral("Ada Lovelace"), QStringLiteral("Grace Hopper")}));
    EXPECT_EQ(*names(ada)->state().data(), QStringList{QStringLiteral("Ada Lovelace")});

    // A tick reloads the watched entries only; the others wait for their next use.
    names(ada)->unwatch(&screen);
    // With "Ada" unwatched, the tick raises the loads from two to three, and that one is for the
    // unfiltered entry.
    insertCustomer(QStringLiteral("c3"), QStringLiteral("Ada Yonath"));
    refreshAll(*container);
    ASSERT_TRUE(settled(*allEntry));
    EXPECT_EQ(loads.size(), 3);
    EXPECT_EQ(allEntry->state().data()->size(), 3);
    EXPECT_TRUE(names(ada)->isStale());
}

INSTANTIATE_TEST_SUITE_P(Modes, AsyncFamilyOnDatabase,
                         ::testing::Values(AppDatabase::Mode::Inline, AppDatabase::Mode::Threaded), modeName);

TEST(AsyncFamily, OptionalAndEnumParametersKeyByValue)
{
    IntStateProvider tick;
    AsyncFamily<std::optional<Shade>, int> shades(tick, [](const std::optional<Shade>& shade) {
        return QtFuture::makeReadyFuture(shade ? int(*shade) : -1);
    });
    EXPECT_EQ(shades(std::nullopt), shades(std::nullopt));
    EXPECT_EQ(shades(Shade::Dark), shades(std::optional(Shade::Dark)));
    EXPECT_NE(shades(Shade::Light), shades(std::nullopt));
    EXPECT_EQ(shades.entryCount(), 3u);

    QFuture<int> absent = shades(std::nullopt)->read();
    QFuture<int> dark = shades(Shade::Dark)->read();
    EXPECT_EQ(absent.result(), -1);
    // Dark is the second enumerator and so converts to 1, while -1 for the absent key matches
    // neither shade.
    EXPECT_EQ(dark.result(), 1);
}

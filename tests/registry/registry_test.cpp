// The registry's data providers over the real repositories, on a threaded database.
#include "providers/provider_test_support.h"
#include "registry/dashboard_providers.h"
#include "registry/agreement_providers.h"
#include "registry/customer_providers.h"

#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Each test gets a fresh database file, opened in threaded mode, so provider answers arrive later
// and must be waited for with settled() before their state is read.
class Registry : public ::testing::Test {
protected:
    Registry()
        : database(AppDatabase::openAt(dir.filePath(QStringLiteral("tallimor.db")), AppDatabase::Mode::Threaded)),
          container(database)
    {
    }

    // Runs `fn` on the database and waits for its answer. `fn` must return a value, because a
    // QFuture<void> has no result() to hand back; callers with nothing to say return 0.
    template <typename F>
    auto onDb(F fn)
    {
        auto future = database->run(std::move(fn));
        EXPECT_TRUE(finished(future));
        return future.result();
    }

    Providers& providers() { return container.providers(); }

    // The order of these members matters: the constructor opens the database inside `dir` and
    // builds the container from `database`. Destruction runs backwards, so `screen` goes first and
    // the folder last.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    ProviderContainer container;
    QObject screen;
};

} // namespace

TEST_F(Registry, ASavedChangeReachesEveryWatchedProviderAfterOneRefresh)
{
    const Customer ada = onDb([](AppDatabase& db) {
        Customer c;
        c.name = QStringLiteral("Ada");
        return CustomerRepository(db).create(c);
    });
    auto* list = providers().customers().customerListProvider(std::nullopt);
    auto* detail = providers().customers().customerProvider(ada.id);
    auto* balance = providers().customers().customerBalanceProvider(ada.id);
    auto* dashboard = &providers().dashboard().dashboardProvider;
    // The four pointers have different types, so the list has to name their common base.
    for (AsyncProviderBase* p : std::initializer_list<AsyncProviderBase*>{list, detail, balance, dashboard})
        p->watch(&screen, [] {});
    ASSERT_TRUE(settled(*list) && settled(*detail) && settled(*balance) && settled(*dashboard));
    EXPECT_EQ(list->state().data()->size(), 1);
    // The outer star reaches an optional, since a customer may be absent; the arrow then reads the
    // customer in it.
    EXPECT_EQ((*detail->state().data())->name, QStringLiteral("Ada"));
    EXPECT_EQ(*balance->state().data(), 0);
    EXPECT_EQ(dashboard->state().data()->totalItems, 0);

    // Both writes finish before the refresh. The copy keeps Ada's id, so the update reaches the
    // row that `detail` watches, and the tent takes the dashboard's total from 0 to 1.
    onDb([ada](AppDatabase& db) {
        Customer renamed = ada;
        renamed.name = QStringLiteral("Ada Lovelace");
        CustomerRepository(db).update(renamed);
        InventoryItem tent;
        tent.name = QStringLiteral("Tent");
        InventoryRepository(db).create(tent);
        return 0;
    });
    refreshAll(container);
    // `balance` is not waited for, as nothing below reads it again.
    ASSERT_TRUE(settled(*list) && settled(*detail) && settled(*dashboard));
    EXPECT_EQ(list->state().data()->first().name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ((*detail->state().data())->name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(dashboard->state().data()->totalItems, 1);
}

TEST_F(Registry, ADeletedRecordReadsAbsentAfterTheNextTick)
{
    const Customer gone = onDb([](AppDatabase& db) {
        Customer c;
        c.name = QStringLiteral("Temp");
        return CustomerRepository(db).create(c);
    });
    auto* detail = providers().customers().customerProvider(gone.id);
    detail->watch(&screen, [] {});
    ASSERT_TRUE(settled(*detail));
    ASSERT_TRUE(detail->state().data()->has_value());
    onDb([gone](AppDatabase& db) { CustomerRepository(db).remove(gone.id); return 0; });
    refreshAll(container);
    ASSERT_TRUE(settled(*detail));
    // The state still holds data, but the optional inside is empty: a deleted customer is a loaded
    // answer, not a missing one.
    EXPECT_FALSE(detail->state().data()->has_value());
}

TEST_F(Registry, BusinessProfileAndTemplatesLoadFromTheSeededFile)
{
    auto* profile = &providers().businessProfileProvider;
    auto* templates = &providers().agreements().agreementTemplatesProvider;
    profile->watch(&screen, [] {});
    templates->watch(&screen, [] {});
    ASSERT_TRUE(settled(*profile) && settled(*templates));
    // The test writes no rows itself, so these values come from opening a new database file.
    EXPECT_EQ(profile->state().data()->invoicePrefix, QStringLiteral("INV-"));
    ASSERT_EQ(templates->state().data()->size(), 1);
    EXPECT_EQ(templates->state().data()->first().id, QStringLiteral("tmpl-default"));
}

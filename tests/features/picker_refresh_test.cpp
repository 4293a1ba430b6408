#include "picker_fixture.h"

#include "registry/providers.h"
#include "support/database_thread_hold.h"
#include "widgets/modal_overlay.h"

#include <atomic>
#include <mutex>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The sheets hold every customer or item; a refresh after a write must not read them all
// again for sheets nobody sees.
class PickerRefresh : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // From here on, every statement the database thread runs is counted.
        onDatabase([count = m_statements](AppDatabase& db) {
            db.observeStatements([count](const QString&, const QVariantList&) { ++*count; });
        });
    }

    void TearDown() override
    {
        onDatabase([](AppDatabase& db) { db.observeStatements({}); });
        PickerTest::TearDown();
    }

    // The statements run because of one refresh tick, once every read it started (and the
    // pages those asked for in turn) has run.
    int statementsOfARefresh()
    {
        drain();
        const int before = *m_statements;
        IntStateProvider& tick = container->providers().refreshTickProvider;
        tick.set(tick.value() + 1);
        drain();
        return *m_statements - before;
    }

    void drain()
    {
        for (int pass = 0; pass < 4; ++pass) {
            onDatabase([](AppDatabase&) {});
            EXPECT_TRUE(runQueuedEvents());
            settle();
        }
    }

    template <typename P, typename T>
    void openAndDismiss(const std::shared_ptr<PickResult<T>>& result)
    {
        P* sheet = waitForSheet<P>(*result);
        ASSERT_NE(sheet, nullptr);
        QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    }

    void seedCustomers(int count)
    {
        onDatabase([count](AppDatabase& db) {
            Transaction txn(db);
            for (int i = 0; i < count; ++i) {
                Customer customer;
                customer.id = newId();
                customer.name = QStringLiteral("Guest %1").arg(i, 4, 10, QLatin1Char('0'));
                customer.createdAt = QDateTime::currentDateTime();
                txn.insert(QStringLiteral("customers"), customer.toMap());
            }
            txn.commit();
        });
    }

    std::shared_ptr<std::atomic<int>> m_statements = std::make_shared<std::atomic<int>>(0);
};

TEST_F(PickerRefresh, SheetsOpenedAndClosedReadNothingOnARefresh)
{
    for (int i = 0; i < 5; ++i)
        seedCustomer(QStringLiteral("Guest %1").arg(i));
    seedItems({{QStringLiteral("Bench"), 700, 4000}, {QStringLiteral("Ladder"), 800, 5000}});
    constexpr int kTimes = 4;
    for (int i = 0; i < kTimes; ++i) {
        openAndDismiss<CustomerPicker>(pickCustomerNow());
        openAndDismiss<ItemPicker>(pickItemNow(ItemSheet::RentalCheckout));
        openAndDismiss<ItemPicker>(pickItemNow(ItemSheet::Sale));
    }
    // None of them lingers, holding its rows, once the event loop has run.
    settle();
    EXPECT_EQ(window->findChildren<PickerSheet*>().size(), 0);
    EXPECT_EQ(statementsOfARefresh(), 0);
}

// Swallows the deferred deletion of what it watches: a sheet closed and not yet gone, as
// under a nested event loop, where its deletion waits.
class KeepAlive : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::DeferredDelete; }
};

TEST_F(PickerRefresh, ASheetClosedButNotYetGoneReadsNothing)
{
    constexpr int kCustomers = PagedListModelBase::kPageSize * 2 + 50;
    seedCustomers(kCustomers);
    // Held from before the sheet asks for its first page: a page read at once would be
    // answered inside pickCustomerNow, asking for the next before the watch below is on.
    auto firstPage = std::make_unique<DatabaseThreadHold>(database());
    const auto result = pickCustomerNow();
    const QPointer<CustomerPicker> sheet = window->findChild<CustomerPicker*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->source()->rowCount(), 0);
    // The second page is asked for as the first arrives: it waits behind a hold, so the
    // sheet closes while it is on its way.
    std::unique_ptr<DatabaseThreadHold> hold;
    const QMetaObject::Connection holding =
        QObject::connect(sheet->source(), &PagedListModelBase::readFinished, sheet, [&] {
            if (!hold)
                hold = std::make_unique<DatabaseThreadHold>(database());
        });
    firstPage.reset();
    ASSERT_TRUE(spinUntil([&] { return hold && openSheet<CustomerPicker>() == sheet; }));
    ASSERT_EQ(sheet->source()->rowCount(), PagedListModelBase::kPageSize);
    QObject::disconnect(holding);
    KeepAlive keep;
    ModalOverlay::enclosing(sheet)->installEventFilter(&keep);
    QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    hold->release();
    drain();

    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->source()->rowCount(), PagedListModelBase::kPageSize * 2);
    EXPECT_FALSE(sheet->source()->isAtEnd());
    EXPECT_EQ(statementsOfARefresh(), 0);
}

// The customer sheet holds every customer (here three pages of them): a refresh while it is
// shown asks whether a customer or an invoice changed, and reads them all again only then.
TEST_F(PickerRefresh, AShownSheetReadsItsRowsAgainOnlyWhenOneOfItsTablesChanged)
{
    constexpr int kCustomers = PagedListModelBase::kPageSize * 2 + 50;
    seedCustomers(kCustomers);
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->source()->rowCount(), kCustomers);
    const QStringList before = titles(sheet);

    // Which statements of a refresh read customers.
    const auto customerReads = [this] {
        auto texts = std::make_shared<QStringList>();
        auto guard = std::make_shared<std::mutex>();
        onDatabase([texts, guard](AppDatabase& db) {
            db.observeStatements([texts, guard](const QString& sql, const QVariantList&) {
                const std::lock_guard lock(*guard);
                if (sql.contains(QLatin1String("FROM customers")))
                    texts->append(sql);
            });
        });
        statementsOfARefresh();
        onDatabase([](AppDatabase& db) { db.observeStatements({}); });
        const std::lock_guard lock(*guard);
        return int(texts->size());
    };

    // Nothing written, then only an item written: no customer is read.
    EXPECT_EQ(customerReads(), 0);
    seedItems({{QStringLiteral("Bench"), 700, 4000}});
    EXPECT_EQ(customerReads(), 0);
    EXPECT_EQ(titles(sheet), before);

    // A customer renamed to sort last: every row again, in the order a fresh read gives.
    onDatabase([](AppDatabase& db) {
        db.execute(QStringLiteral("UPDATE customers SET name = 'Zed Last' WHERE name = 'Guest 0000'"));
    });
    EXPECT_GT(customerReads(), 0);
    QStringList expected = before.mid(1);
    expected << QStringLiteral("Zed Last");
    EXPECT_EQ(titles(sheet), expected);
    EXPECT_EQ(sheet->source()->rowCount(), kCustomers);
}

TEST_F(PickerRefresh, AShownSheetShowsACustomerAddedMeanwhile)
{
    seedCustomer(QStringLiteral("Ana Lima"));
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);
    seedCustomer(QStringLiteral("Bo Chen"));
    EXPECT_GT(statementsOfARefresh(), 0);
    ASSERT_TRUE(spinUntil([&] { return titles(sheet).contains(QStringLiteral("Bo Chen")); }));
    EXPECT_EQ(titles(sheet), (QStringList{QStringLiteral("Ana Lima"), QStringLiteral("Bo Chen")}));
}

} // namespace

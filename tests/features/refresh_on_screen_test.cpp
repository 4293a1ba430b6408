/*
 * Checks when a provider reads again after a refresh, judged by what is on screen. The first test
 * writes behind a page in a hidden branch, refreshes, and expects its providers to turn stale
 * without loading until the branch is selected again. The second records the order in which two
 * providers reach the database thread after an action, so that the page just opened is read ahead
 * of the one that stayed. Both wait with spinUntil, because loads finish on another thread and
 * come back through the event loop.
 */
#include "screen_fixture.h"
#include "registry/invoice_providers.h"
#include "registry/rental_providers.h"
#include "registry/customer_providers.h"

#include "data/repositories/customer_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/customers/customer_detail_screen.h"
#include "support/repository_fixtures.h"

#include <QLabel>
#include <QMutex>
#include <QStringList>

namespace tallimor::test {
namespace {

class RefreshOnScreen : public ScreenTest {
protected:
    // False while the label is missing or hidden. isVisible() also needs the page and its parents
    // to be shown, so a right name on a hidden page does not count.
    static bool pageShowsText(QWidget* page, const QString& text)
    {
        const auto* name = page->findChild<QLabel*>(QStringLiteral("customerName"));
        return name && name->isVisible() && name->text() == text;
    }
};

TEST_F(RefreshOnScreen, ACustomerPageInAHiddenBranchReadsNothingOnRefreshAndShowsTheWriteWhenBack)
{
    const Customer customer = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ana Lima")); });
    router->go(QStringLiteral("/customers"));
    router->push(QStringLiteral("/customers/") + customer.id);
    settle();
    auto* detail = shownScreen<CustomerDetailScreen>();
    ASSERT_TRUE(detail);
    // The page must have loaded once, so that a later stale entry means a refresh reached it and
    // not that it never read.
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));
    const int customersBranch = router->currentBranch();

    // The owner goes to another branch; the customer's page stays alive in its own.
    ASSERT_TRUE(router->go(QStringLiteral("/inventory")));
    settle();
    ASSERT_NE(router->currentBranch(), customersBranch);
    ASSERT_FALSE(detail->isVisible());
    // Plain SQL changes the row without going through a repository, which leaves refreshAll below
    // as the announcement under test.
    onDatabase([id = customer.id](AppDatabase& db) {
        db.execute(QStringLiteral("UPDATE customers SET name = 'Ana Souza' WHERE id = ?"), {id});
    });
    refreshAll(*container);
    // A reload started by the refresh would begin here, so the checks below see "did not start"
    // and not "has not started yet".
    ASSERT_TRUE(runQueuedEvents());
    // Every entry of the hidden page waits, the whole-shop lists most of all.
    for (AsyncProviderBase* entry : std::initializer_list<AsyncProviderBase*>{
             providers().customers().customerProvider(customer.id), providers().rentals().rentalListProvider(std::nullopt),
             providers().invoices().invoiceListProvider(std::nullopt)}) {
        EXPECT_TRUE(entry->isStale());
        EXPECT_FALSE(entry->isLoadRunning());
    }

    router->selectBranch(customersBranch);
    // The same pointer shows that the page was kept and not built again, so the new name comes
    // from a reload.
    ASSERT_EQ(shownScreen<CustomerDetailScreen>(), detail);
    ASSERT_TRUE(spinUntil([&] { return pageShowsText(detail, QStringLiteral("Ana Souza")); }));
    EXPECT_FALSE(providers().customers().customerProvider(customer.id)->isStale());
}

// A screen with a runner whose action opens more of the screen, staying on show itself.
class RunnerScreen : public QWidget {
public:
    explicit RunnerScreen(ProviderContainer& container) : runner(new ActionRunner(this, container)) {}
    ActionRunner* runner;
};

TEST_F(RefreshOnScreen, ThePageAnActionOpensIsReadBeforeWhatStaysOnScreenReloads)
{
    // Guards ran, which is written on the database thread and read on the test's.
    QMutex lock;
    QStringList ran; // in the order they ran on the database thread
    const auto reads = [&] {
        const QMutexLocker locked(&lock);
        return ran;
    };
    // Builds a loader that notes its name when its turn comes on the database thread, not when it
    // is asked for. The name is copied because the loader outlives this call.
    const auto reading = [this, &lock, &ran](const QString& name) {
        return [this, &lock, &ran, name] {
            return database().run([&lock, &ran, name](AppDatabase&) {
                const QMutexLocker locked(&lock);
                ran << name;
                return 0;
            });
        };
    };
    AsyncProvider<int> staying(container->refreshTick(), reading(QStringLiteral("staying")));
    AsyncProvider<int> opened(container->refreshTick(), reading(QStringLiteral("opened")));
    auto* screen = new RunnerScreen(*container);
    router->pushPage(screen);
    settle();
    staying.watch(screen, [] {});
    ASSERT_TRUE(spinUntil([&] { return staying.state().hasData(); }));
    {
        const QMutexLocker locked(&lock);
        // Drops the first load of "staying", which would otherwise count as one of the two reads
        // awaited below.
        ran.clear();
    }

    bool done = false;
    screen->runner->runVoid([this] { return database().run([](AppDatabase&) {}); },
                            [&] {
                                auto* page = new QWidget(screen);
                                // A child added to a parent already on show stays hidden until it
                                // is shown itself, and the page has to be visible before it
                                // watches.
                                page->show();
                                opened.watch(page, [] {});
                                done = true;
                            });
    // The callback sets done before the reads have run, so the count is awaited too.
    ASSERT_TRUE(spinUntil([&] { return done && reads().size() == 2; }));
    EXPECT_EQ(reads(), (QStringList{QStringLiteral("opened"), QStringLiteral("staying")}));
}

} // namespace
} // namespace tallimor::test

#include "screen_fixture.h"

#include "navigation/home_shell.h"
#include "navigation/page_stack.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/customers/customer_detail_screen.h"
#include "features/inventory/inventory_detail_screen.h"
#include "support/database_thread_hold.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"

#include <QPromise>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace tallimor::test {
namespace {

// Positions in the shell: the first indexes the shell's branch widgets directly and the second
// goes to selectBranch, so both have to follow the order of the branches there.
constexpr int kInventoryBranch = 1;
constexpr int kCustomersBranch = 4;

class DetailKit : public ScreenTest {
protected:
    // Presses the page's delete button and confirms in the dialog.
    void deleteAndConfirm(QWidget* screen, const char* buttonName)
    {
        // The ASSERT macros return from the current function, which is why this helper is void.
        // After a failure here the calling test still goes on, already marked as failed.
        auto* remove = screen->findChild<QPushButton*>(QLatin1String(buttonName));
        ASSERT_TRUE(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        settle();
        auto* dialog = window->findChild<AppDialog*>();
        ASSERT_TRUE(dialog);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The button is known by its visible text, so a new label breaks this lookup. The
            // return right after the click also ends the walk over plain pointers to buttons that
            // may go away with the dialog.
            if (button->text() == QStringLiteral("Delete")) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no Delete button";
    }
};

TEST_F(DetailKit, AnActionClosesOnlyItsOwnPageWhenTheOwnerSwitchedBranchMeanwhile)
{
    const InventoryItem item = onDatabase([](AppDatabase& db) { return seedItem(db, QStringLiteral("Tile saw")); });
    const Customer customer = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ana Lima")); });
    router->go(QStringLiteral("/inventory"));
    router->push(QStringLiteral("/inventory/") + item.id);
    settle();
    auto* detail = shownScreen<InventoryDetailScreen>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() == AsyncView::Face::Content; }));

    {
        // The hold lasts to the end of this block, so the delete is asked for but cannot finish
        // before the branch has changed.
        DatabaseThreadHold hold(database());
        deleteAndConfirm(detail, "deleteItem");
        // While the delete waits, the owner goes to a customer's page in another branch.
        router->selectBranch(kCustomersBranch);
        ASSERT_TRUE(router->push(QStringLiteral("/customers/") + customer.id));
        settle();
    }
    ASSERT_TRUE(spinUntil([&] {
        return !onDatabase([id = item.id](AppDatabase& db) { return InventoryRepository(db).byId(id); }).has_value();
    }));
    // The item's page went from its own branch; the customer's page stays on show.
    auto* inventoryBranch = qobject_cast<PageStack*>(router->shell()->branchContent()->widget(kInventoryBranch));
    ASSERT_TRUE(inventoryBranch);
    // go left the list in this branch and push put the item on top, a depth of 2. A depth of 1
    // means the item's page alone was popped.
    ASSERT_TRUE(spinUntil([&] { return inventoryBranch->depth() == 1; }));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/customers/") + customer.id);
    EXPECT_TRUE(shownScreen<CustomerDetailScreen>());
}

TEST_F(DetailKit, APageWaitsForEveryEntryAndShowsTheErrorOfOneThatFails)
{
    const Customer customer = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ana Lima")); });
    // The customer reads well; the invoices (their history) cannot be read.
    onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("ALTER TABLE invoices RENAME TO invoices_gone")); });
    router->go(QStringLiteral("/customers"));
    router->push(QStringLiteral("/customers/") + customer.id);
    settle();
    auto* detail = shownScreen<CustomerDetailScreen>();
    ASSERT_TRUE(detail);
    // Waiting for the end of Loading, not for Error, lets a wrong Content face fail at the next
    // line with both values printed instead of timing out.
    ASSERT_TRUE(spinUntil([&] { return detail->body()->face() != AsyncView::Face::Loading; }));
    EXPECT_EQ(detail->body()->face(), AsyncView::Face::Error);
    EXPECT_FALSE(detail->body()->errorText().contains(QStringLiteral("invoices"))) << detail->body()->errorText().toStdString();
    // Never a page that offers Delete on half the facts.
    EXPECT_EQ(detail->findChild<QPushButton*>(QStringLiteral("deleteCustomer")), nullptr);
}

// The refresh after an action belongs to the providers: once they are gone (the program
// closing), an answer arriving late does nothing, even for a screen still standing.
TEST(ActionRunnerLifetime, AnAnswerArrivingAfterTheProvidersAreGoneDoesNothing)
{
    // Held by pointer so that it can be destroyed first; as a plain local declared before the
    // screen it would outlive it.
    auto gone = std::make_unique<ProviderContainer>();
    QWidget screen;
    auto* runner = new ActionRunner(&screen, *gone);
    QPromise<void> promise;
    bool done = false;
    runner->runVoid([&promise] { return promise.future(); }, [&done] { done = true; });
    promise.start();
    // The container goes between start and finish, so the answer comes with no providers left.
    // Delivering the posted events afterwards matters: without it done would be false merely
    // because nothing had been delivered.
    gone.reset();
    promise.finish();
    deliverPostedEvents();
    EXPECT_FALSE(done);
}

} // namespace
} // namespace tallimor::test

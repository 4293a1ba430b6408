/*
 * Checks how short messages appear at the foot of a window: showSnack takes any widget, finds the
 * window it belongs to and shows the text through that window's single SnackBarHost. A later
 * message replaces the one showing, and the host places itself above a form footer standing at the
 * window's foot. Errors that no screen handled go the same way, turned into text first. The tests
 * read the labels back by object name, after running the event loop where timers or layout must
 * act.
 */
#include "support/future_wait.h"
#include "widgets/form_footer.h"
#include "widgets/snack_bar.h"
#include "widgets/unhandled_error.h"
#include "widget_test_support.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tallimor;

namespace {

// Every snack-bar text the user can see in `window`.
QStringList visibleSnackTexts(QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>(QStringLiteral("snackBarText"))) {
        // A label in a hidden host still exists and keeps its text; isVisible also takes hidden
        // parents into account.
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

TEST(Snack, TwoQuickMessagesLeaveOnlyTheSecondOnScreen)
{
    const auto window = test::themedWindow();
    auto* child = new QWidget(window.get());
    showSnack(child, QStringLiteral("Item saved"));
    showSnack(window.get(), QStringLiteral("Customer deleted"));
    QCoreApplication::processEvents();

    EXPECT_EQ(visibleSnackTexts(window.get()), QStringList{QStringLiteral("Customer deleted")});
    EXPECT_EQ(window->findChildren<SnackBarHost*>().size(), 1) << "one host per window";
}

TEST(Snack, MessageSitsAtTheBottomAndGoesAwayAfterItsDuration)
{
    const auto window = test::themedWindow(800, 600);
    SnackBarHost* host = SnackBarHost::of(window.get());
    // 50 ms in place of the default keeps the wait short; spinUntil runs the event loop so that
    // the timer can fire.
    host->showMessage(QStringLiteral("Payment recorded"), 50);
    EXPECT_EQ(host->currentText(), QStringLiteral("Payment recorded"));
    EXPECT_GT(host->geometry().top(), 600 / 2);
    EXPECT_LE(host->geometry().bottom(), 600);
    EXPECT_EQ(SnackBarHost::kDefaultDurationMs, 4000);

    ASSERT_TRUE(test::spinUntil([host] { return host->currentText().isEmpty(); })) << "still showing";
    EXPECT_TRUE(visibleSnackTexts(window.get()).isEmpty());
}

// A form's bottom button and the bottom navigation stay in reach while a message shows.
TEST(Snack, MessageStandsAboveTheBarsAtTheWindowsFoot)
{
    const auto window = test::themedWindow(800, 600);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    // A bar of the same class at the top of the window, which must not push the message up.
    auto* midway = new FormFooter(QStringLiteral("Not at the foot"));
    column->addWidget(midway);
    column->addStretch();
    auto* footer = new FormFooter(QStringLiteral("Create rental"));
    column->addWidget(footer);
    QCoreApplication::processEvents();
    SnackBarHost* host = SnackBarHost::of(window.get());
    host->showMessage(QStringLiteral("Choose a customer first."));
    // The footer's own coordinates are turned into the window's, the ones the host's geometry is
    // in.
    const int footerTop = footer->mapTo(window.get(), QPoint(0, 0)).y();
    ASSERT_GT(footerTop, 300);
    EXPECT_LT(host->geometry().bottom(), footerTop);
    EXPECT_GT(host->geometry().bottom(), footerTop - 40) << "right above the bar, not higher";

    footer->hide();
    // The hidden footer is settled first, and a new message is then shown, since that is when the
    // place is checked again.
    QCoreApplication::processEvents();
    host->showMessage(QStringLiteral("Saved."));
    EXPECT_GT(host->geometry().bottom(), footerTop) << "a hidden bar takes no room";
    EXPECT_LE(host->geometry().bottom(), 600);
}

TEST(Snack, EachWindowHasItsOwnMessage)
{
    const auto first = test::themedWindow();
    const auto second = test::themedWindow();
    showSnack(first.get(), QStringLiteral("One"));
    showSnack(second.get(), QStringLiteral("Two"));
    EXPECT_EQ(visibleSnackTexts(first.get()), QStringList{QStringLiteral("One")});
    EXPECT_EQ(visibleSnackTexts(second.get()), QStringList{QStringLiteral("Two")});
}

TEST(UnhandledError, ShowsTheErrorsTextOnTheActiveWindow)
{
    const auto window = test::themedWindow();
    auto* screen = new QWidget(window.get());
    reportUnhandledError(screen, std::make_exception_ptr(std::runtime_error("database is locked")));
    EXPECT_EQ(visibleSnackTexts(window.get()), QStringList{QStringLiteral("database is locked")});

    // An int is no std::exception and has no what(), so the general sentence is used.
    EXPECT_EQ(errorText(std::make_exception_ptr(42)), QStringLiteral("Something went wrong."));
}

/*
 * Opens confirmation dialogs over a themed window, closes them with simulated clicks and keys, and
 * checks what reaches the callback. One parameterised test runs the same checks for each way of
 * closing; the others look at the button's colour, at Escape when the window has a shortcut on it
 * too, and at keyboard focus. Each test lets the application settle after closing, before it goes
 * on or ends.
 */
#include "widgets/app_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widget_test_support.h"

#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace tallimor;

namespace {

// One way to close the dialog and the answer it must give. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct CloseCase {
    const char* name;
    std::function<void(AppDialog*)> close;
    bool expected;
};

// A failed assertion here leaves only this helper, not the test. The dialog then stays unanswered,
// and the test stops at its own check for an answer.
void clickButton(AppDialog* dialog, const char* objectName)
{
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    QTest::mouseClick(button, Qt::LeftButton);
}

class ConfirmDialogCloses : public ::testing::TestWithParam<CloseCase> {};

} // namespace

TEST_P(ConfirmDialogCloses, AnswersOnceAndGoesAway)
{
    const auto window = test::themedWindow();
    // The counter catches a callback that runs twice, which the answer alone would hide. The
    // optional tells "not answered yet" from an answer of false.
    int answers = 0;
    std::optional<bool> answer;
    // QPointer turns null when the dialog is deleted, which is how the last check can see that it
    // is gone.
    QPointer<AppDialog> dialog = confirmDialog(window.get(), QStringLiteral("Delete item?"),
                                               QStringLiteral("This cannot be undone."), QStringLiteral("Delete"),
                                               true, [&](bool confirmed) {
                                                   ++answers;
                                                   answer = confirmed;
                                               });
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(answer.has_value()) << "the dialog answers only when closed";

    GetParam().close(dialog);
    test::settle();

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, GetParam().expected);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(dialog) << "a closed dialog deletes itself";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConfirmDialogCloses,
    ::testing::Values(
        CloseCase{"Cancel", [](AppDialog* d) { clickButton(d, "confirmDialogCancel"); }, false},
        CloseCase{"Confirm", [](AppDialog* d) { clickButton(d, "confirmDialogConfirm"); }, true},
        CloseCase{"Escape", [](AppDialog* d) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape); }, false},
        CloseCase{"OutsideClick", [](AppDialog* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3)); }, false},
        CloseCase{"ClickOnPanelIsNoAnswer_ThenCancel",
                  [](AppDialog* d) {
                      // These are the panel's own coordinates, whereas OutsideClick hits the
                      // dialog around the panel at (3, 3). This click must leave the dialog open,
                      // so the single answer comes from Cancel.
                      QTest::mouseClick(d->panel(), Qt::LeftButton, {}, QPoint(10, 10));
                      EXPECT_FALSE(d->isFinished());
                      clickButton(d, "confirmDialogCancel");
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfirmDialog, ConfirmButtonIsRedOnlyWhenDestructive)
{
    const auto window = test::themedWindow();
    for (const bool destructive : {true, false}) {
        AppDialog* dialog = confirmDialog(window.get(), QStringLiteral("Sign out?"), QString(),
                                          QStringLiteral("Sign out"), destructive, [](bool) {});
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), QStringLiteral("Sign out"));
        // Near the left edge at half height, to read the button's fill and not its centred text.
        const QColor fill = test::pixelAt(confirm, QPoint(6, confirm->height() / 2));
        if (destructive)
            EXPECT_EQ(fill, QColor(0xD3, 0x2F, 0x2F));
        else
            EXPECT_EQ(fill, scheme().primary);
        // Closed within the loop so that the next round's dialog doesn't open on top of this one.
        dialog->dismiss();
        test::settle();
    }
}

TEST(ConfirmDialog, EscapeClosesTheDialogNotTheWindowsBackShortcut)
{
    const auto window = test::themedWindow();
    // Bound to the same key in the same window, so an Escape the dialog let through would be
    // counted by the spy.
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), window.get());
    QSignalSpy backSpy(back, &QShortcut::activated);
    std::optional<bool> answer;
    confirmDialog(window.get(), QStringLiteral("Cancel rental?"), QString(), QStringLiteral("Cancel rental"),
                  [&](bool confirmed) { answer = confirmed; });

    // Sent to whichever widget has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::settle();

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_EQ(backSpy.count(), 0);

    // With the dialog gone the window's own Escape works again.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Still 1 in total: the first Escape added nothing, and this one shows that the shortcut
    // itself works, so the zero above means something.
    EXPECT_EQ(backSpy.count(), 1);
}

TEST(ConfirmDialog, KeepsKeyboardFocusInside)
{
    const auto window = test::themedWindow();
    auto* outside = new QPushButton(QStringLiteral("Behind"), window.get());
    outside->show();
    AppDialog* dialog = confirmDialog(window.get(), QStringLiteral("Delete?"), QString(), QStringLiteral("Delete"),
                                      [](bool) {});
    // Asks for the focus behind the open dialog. It must end up on the dialog or on something
    // inside it; having no focus widget at all fails as well.
    outside->setFocus();
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog);
    dialog->dismiss();
    test::settle();
}

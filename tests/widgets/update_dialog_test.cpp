/*
 * Covers the wording of the update prompt and the answer it gives for each way of closing it. The
 * wording is checked without a window; the answers come from a real dialog, closed once per
 * parameter. No event loop runs between the closing and the check, so the callback must have been
 * called by then.
 */
#include "core/update_check.h"
#include "widgets/app_dialog.h"
#include "widgets/update_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

TEST(UpdateDialogMessage, AddsTheNotesAfterABlankLineOnlyWhenPresent)
{
    // The version 0.1.4 is not passed in but supplied by the function, so these expected texts
    // must change along with it.
    EXPECT_EQ(updateDialogMessage(AppUpdate{QStringLiteral("0.2.0"), QStringLiteral("https://x.test/"), std::nullopt}),
              QStringLiteral("You're on 0.1.4. Tallimor 0.2.0 is available."));
    EXPECT_EQ(updateDialogMessage(AppUpdate{QStringLiteral("0.2.0"), QStringLiteral("https://x.test/"), QStringLiteral("Faster.")}),
              QStringLiteral("You're on 0.1.4. Tallimor 0.2.0 is available.\n\nFaster."));
}

enum class Closing { UpdateNow, Later, Escape };

// Each parameter pairs a way of closing with the answer it must give.
class UpdateDialogAnswerTest : public ::testing::TestWithParam<std::pair<Closing, bool>> {};

TEST_P(UpdateDialogAnswerTest, AnswersTrueOnlyForUpdateNow)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    // Starts empty so that a callback that never ran is not mistaken for a refusal.
    std::optional<bool> answer;
    AppDialog* dialog = showUpdateDialog(&window, AppUpdate{QStringLiteral("0.2.0"), QStringLiteral("https://x.test/"),
                                                            QStringLiteral("<b>not markup</b>")},
                                         [&answer](bool accepted) { answer = accepted; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Update available"));
    const auto* message = dialog->findChild<QLabel*>(QStringLiteral("updateDialogMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText) << "notes from the network are shown as text";

    switch (GetParam().first) {
    case Closing::UpdateNow:
        dialog->findChild<QPushButton*>(QStringLiteral("updateDialogUpdateNow"))->click();
        break;
    case Closing::Later:
        dialog->findChild<QPushButton*>(QStringLiteral("updateDialogLater"))->click();
        break;
    case Closing::Escape: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the dialog, so the result does not depend on which widget has the
        // keyboard focus.
        QApplication::sendEvent(dialog, &escape);
        break;
    }
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Closings, UpdateDialogAnswerTest,
                         ::testing::Values(std::pair{Closing::UpdateNow, true}, std::pair{Closing::Later, false},
                                           std::pair{Closing::Escape, false}));

} // namespace
} // namespace tallimor

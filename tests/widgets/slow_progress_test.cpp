#include "widgets/slow_progress.h"
#include "support/future_wait.h"
#include "widget_test_support.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Quick work must not flash a dialog; slow work must say it is under way.
TEST(SlowProgress, ShowsOnlyOnceTheWorkHasTakenAThirdOfASecondAndGoesWithIt)
{
    const auto window = themedWindow();
    QElapsedTimer started;
    started.start();
    QPointer<QProgressDialog> dialog;
    {
        const SlowProgress progress(window.get(), QStringLiteral("Exporting inventory.csv…"));
        dialog = progress.dialog();
        ASSERT_TRUE(dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        ASSERT_TRUE(spinUntil([&] { return dialog->isVisible(); }));
        // The dialog's own timer is a coarse one, which Qt may fire up to 5 % early.
        EXPECT_GE(started.elapsed(), SlowProgress::kShowAfterMs * 95 / 100);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Exporting inventory.csv…"));
    }
    settle();
    EXPECT_TRUE(dialog.isNull());
}

} // namespace

/*
 * Checks that openExternalUrl() returns false for a link the system refuses, and that it then puts
 * a snack with the URL in place of the earlier one, but stays silent when the calling widget is
 * hidden.
 */
#include "widgets/external_link.h"
#include "widgets/snack_bar.h"
#include "widget_test_support.h"

#include <gtest/gtest.h>

using namespace tallimor;

// Under the offscreen platform the system opens nothing and says so.
TEST(ExternalLink, RefusedUrlReplacesTheSnackWithCouldNotOpen)
{
    const auto window = test::themedWindow();
    auto* screen = new QWidget(window.get());
    screen->show();
    showSnack(window.get(), QStringLiteral("Earlier message"));

    const QString url = QStringLiteral("https://tallimor.app/account/");
    EXPECT_FALSE(openExternalUrl(screen, url));

    EXPECT_EQ(SnackBarHost::of(window.get())->currentText(), QStringLiteral("Could not open ") + url);
}

TEST(ExternalLink, SaysNothingWhenTheCallerIsNoLongerShown)
{
    const auto window = test::themedWindow();
    auto* screen = new QWidget(window.get());
    screen->hide();
    EXPECT_FALSE(openExternalUrl(screen, QStringLiteral("https://tallimor.app/signup/")));
    EXPECT_TRUE(SnackBarHost::of(window.get())->currentText().isEmpty());
    // Without a caller the result is false as well, and the null pointer must not be dereferenced.
    EXPECT_FALSE(openExternalUrl(nullptr, QStringLiteral("https://tallimor.app/signup/")));
}

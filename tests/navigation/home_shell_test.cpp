/*
 * Checks what surrounds the pages: whether the rail or the bottom bar shows at a given width, how
 * a click on a destination changes the branch, and how the logo and the splash are drawn. The
 * RouterTest cases call start() with a session and sometimes a window size, then act on the
 * fixture's router and window and read the outcome from both. Widgets are found by object name, so
 * renaming one breaks its test. Resizes and clicks are followed by test::settle() before anything
 * is read. The plain TEST cases build their widgets without a router.
 */
#include "widgets/logo.h"
#include "navigation/splash.h"
#include "navigation/router_test_support.h"
#include "widgets/bottom_navigation_bar.h"
#include "widgets/circular_progress.h"
#include "widgets/icons.h"
#include "widgets/navigation_rail.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace tallimor;
using tallimor::test::RouterTest;

namespace {

QAbstractButton* destination(QWidget* window, const QString& name)
{
    auto* button = window->findChild<QAbstractButton*>(name);
    // Prints the name, because the callers put it together from a prefix and a digit and the line
    // alone would not tell which button was missing.
    EXPECT_TRUE(button) << name.toStdString();
    return button;
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    test::settle();
}

} // namespace

// 840 and 839 are the two sides of the switch: the rail at 840, the bottom bar one pixel below.
TEST_F(RouterTest, WideWindowsShowTheRailNarrowOnesTheBottomBar)
{
    start(SessionStatus::signedIn, 840, 800);
    HomeShell* shell = router->shell();
    ASSERT_TRUE(shell);
    EXPECT_TRUE(shell->isRailShown());
    EXPECT_TRUE(shell->rail()->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("railDivider"))->isVisible());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("railDivider"))->width(), 1);
    EXPECT_FALSE(shell->bottomBar()->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("railSettings"))->isVisible());
    EXPECT_TRUE(window->findChild<Logo*>(QStringLiteral("railLogo"))->isVisible());

    router->go(QStringLiteral("/sales/s1"));
    // Resizing has to keep this very page, not build an equal one. The QPointer turns null if the
    // page is deleted, and the comparisons below would then fail.
    QPointer<QWidget> sale = router->currentPage();
    window->resize(839, 800);
    test::settle();
    EXPECT_FALSE(shell->isRailShown());
    EXPECT_FALSE(shell->rail()->isVisible());
    EXPECT_TRUE(shell->bottomBar()->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("railSettings"))->isVisible());
    // The bar was hidden when the router went to /sales/s1, so it has to follow the branch while
    // out of sight. Sales is the fourth destination, index 3.
    EXPECT_EQ(shell->bottomBar()->currentIndex(), 3);
    EXPECT_EQ(router->currentPage(), sale.data());
    EXPECT_TRUE(sale->isVisible());

    window->resize(1280, 800);
    test::settle();
    EXPECT_TRUE(shell->rail()->isVisible());
    EXPECT_EQ(shell->rail()->currentIndex(), 3);
    EXPECT_EQ(router->currentPage(), sale.data());
}

TEST_F(RouterTest, DestinationsKeepEachBranchsPageAndReselectingResetsIt)
{
    // The same steps run with the rail at 1280 and with the bar at 600, each after a fresh
    // start().
    for (int width : {1280, 600}) {
        const QString prefix = width >= HomeShell::kRailMinimumWidth ? QStringLiteral("railDestination")
                                                                     : QStringLiteral("barDestination");
        SCOPED_TRACE(width);
        start(SessionStatus::signedIn, width, 800);
        // The digit counts from 0, so 2 is Rentals and 1 is Inventory.
        click(destination(window.get(), prefix + QLatin1Char('2')));
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
        router->push(QStringLiteral("/rentals/r1"));
        QPointer<QWidget> detail = router->currentPage();

        click(destination(window.get(), prefix + QLatin1Char('1')));
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/inventory"));
        EXPECT_EQ(shownTitle(), QStringLiteral("Inventory"));
        // Coming back from another branch shows the detail that was left there, as the same
        // object.
        click(destination(window.get(), prefix + QLatin1Char('2')));
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/r1"));
        EXPECT_EQ(router->currentPage(), detail.data());

        // Rentals is already selected now, so this click takes the branch back to its first page.
        click(destination(window.get(), prefix + QLatin1Char('2')));
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals"));
        EXPECT_FALSE(detail); // the reset branch let its detail go
        EXPECT_EQ(shownTitle(), QStringLiteral("Rentals"));
    }
}

TEST_F(RouterTest, TheRailsSettingsButtonPushesTheAccountScreen)
{
    start(SessionStatus::signedIn);
    auto* settings = window->findChild<QToolButton*>(QStringLiteral("railSettings"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->toolTip(), QStringLiteral("Settings"));
    click(settings);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/settings"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Account"));
    // The settings were pushed over the dashboard, so one pop leads back to it.
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/dashboard"));
}

TEST(HomeShellLayout, SixDestinationsInBranchOrderWithRenderableIcons)
{
    const QList<NavDestination> destinations = HomeShell::destinations();
    QStringList labels;
    for (const NavDestination& each : destinations) {
        labels.append(each.label);
        EXPECT_TRUE(icons::hasIcon(each.icon)) << each.icon.toStdString();
        // A destination may leave selectedIcon empty; only a name that is given has to exist.
        if (!each.selectedIcon.isEmpty())
            EXPECT_TRUE(icons::hasIcon(each.selectedIcon)) << each.selectedIcon.toStdString();
    }
    // The position here is also the branch number of the route table: Rentals is at 2, and
    // /rentals has navigator 2.
    EXPECT_EQ(labels, (QStringList{"Dashboard", "Inventory", "Rentals", "Sales", "Customers", "Invoices"}));
}

TEST(Logo, RoundedLogoWithItsTooltip)
{
    Logo logo;
    EXPECT_EQ(logo.size(), QSize(36, 36));
    EXPECT_EQ(logo.radius(), 9);
    EXPECT_EQ(logo.toolTip(), QStringLiteral("Tallimor"));

    const QImage image = roundedPixmap(Logo::source(), 64, 16).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    // The corners are cut away; the middle is the picture.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(63, 63).alpha(), 0);
    EXPECT_GT(image.pixelColor(32, 32).alpha(), 200);
    // With a radius of 16 the rounding ends at x 16 and starts again at x 48, so x 32 is still
    // picture right below the top edge.
    EXPECT_GT(image.pixelColor(32, 1).alpha(), 200);
}

TEST(Splash, LogoAndProgressCircleOnly)
{
    Splash splash;
    splash.resize(600, 800);
    // Shown before measuring, since Qt lays out children and starts their visible life only then.
    splash.show();
    auto* logo = splash.findChild<RoundedImage*>(QStringLiteral("splashLogo"));
    auto* progress = splash.findChild<CircularProgress*>(QStringLiteral("splashProgress"));
    ASSERT_TRUE(logo);
    ASSERT_TRUE(progress);
    EXPECT_EQ(logo->size(), QSize(64, 64));
    EXPECT_EQ(logo->radius(), 16);
    EXPECT_EQ(progress->size(), QSize(22, 22));
    EXPECT_EQ(progress->strokeWidth(), 2);
    EXPECT_TRUE(progress->isAnimating());
    EXPECT_EQ(progress->y() - (logo->y() + logo->height()), 20);
    // Centred, both ways.
    EXPECT_EQ(logo->x() + logo->width() / 2, 300);
    EXPECT_EQ(progress->x() + progress->width() / 2, 300);
    // Logo, gap and circle are 64 + 20 + 22 = 106 high. In 800 they run from 347 to 453, with the
    // middle at 400; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR((logo->y() + progress->y() + progress->height()) / 2.0, 400, 1);
    EXPECT_TRUE(splash.findChildren<QLabel*>().isEmpty());
    EXPECT_TRUE(splash.findChildren<QAbstractButton*>().isEmpty());
}

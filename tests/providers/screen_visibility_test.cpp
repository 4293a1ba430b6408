#include "provider_test_support.h"

#include "providers/async_provider.h"
#include "providers/int_state_provider.h"

#include <QStackedWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// A shown window holding two pages, as a branch stack holds them: one current, one hidden.
struct TwoPages {
    TwoPages()
    {
        stack.addWidget(first);
        stack.addWidget(second);
        stack.resize(320, 240);
        stack.show();
    }
    QStackedWidget stack;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
};

// A provider of a value the test changes, as a write to the shop would.
struct Figure {
    explicit Figure(IntStateProvider& tick)
        : provider(tick, [this] {
              ++loads;
              return QtFuture::makeReadyFuture(stored);
          })
    {
    }
    int stored = 1;
    int loads = 0;
    AsyncProvider<int> provider;
};

int shown(const AsyncProvider<int>& provider)
{
    return provider.state().data() ? *provider.state().data() : -1;
}

} // namespace

TEST(ScreenVisibility, AHiddenScreensProviderReadsNothingOnRefreshAndTheWriteShowsWhenItComesBack)
{
    IntStateProvider tick;
    Figure figure(tick);
    TwoPages pages;
    figure.provider.watch(pages.second, [] {});
    ASSERT_TRUE(settled(figure.provider));
    ASSERT_EQ(shown(figure.provider), 1);

    // On screen, a refresh reads at once.
    pages.stack.setCurrentWidget(pages.second);
    figure.stored = 2;
    tick.set(1);
    EXPECT_EQ(figure.loads, 2);
    ASSERT_TRUE(settled(figure.provider));
    EXPECT_EQ(shown(figure.provider), 2);

    // Hidden under the other page: the writes only mark it stale.
    pages.stack.setCurrentWidget(pages.first);
    figure.stored = 3;
    tick.set(2);
    tick.set(3);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(figure.loads, 2);
    EXPECT_TRUE(figure.provider.isStale());

    // Shown only on the way to another page, it reads nothing.
    pages.stack.setCurrentWidget(pages.second);
    pages.stack.setCurrentWidget(pages.first);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(figure.loads, 2);

    // Shown again, it reads and shows the last write.
    pages.stack.setCurrentWidget(pages.second);
    ASSERT_TRUE(spinUntil([&] { return figure.loads == 3; }));
    ASSERT_TRUE(settled(figure.provider));
    EXPECT_EQ(shown(figure.provider), 3);
    EXPECT_FALSE(figure.provider.isStale());
}

TEST(ScreenVisibility, AWriteWhileALoadRunsAndTheScreenIsHiddenIsNotLost)
{
    IntStateProvider tick;
    ControlledLoader<int> loader;
    AsyncProvider<int> provider(tick, [&loader] { return loader(); });
    TwoPages pages;
    pages.stack.setCurrentWidget(pages.second);
    provider.watch(pages.second, [] {});
    ASSERT_EQ(loader.calls(), 1);

    // The page goes under another while its read (of the data before the write) is on its way.
    pages.stack.setCurrentWidget(pages.first);
    tick.set(1);
    loader.complete(1, 10);
    EXPECT_EQ(*provider.state().data(), 10);
    EXPECT_EQ(loader.calls(), 1);

    pages.stack.setCurrentWidget(pages.second);
    ASSERT_TRUE(spinUntil([&] { return loader.calls() == 2; }));
    loader.complete(2, 11);
    EXPECT_EQ(*provider.state().data(), 11);
}

TEST(ScreenVisibility, AScreenInAWindowNeverShownCountsAsOnScreen)
{
    IntStateProvider tick;
    Figure figure(tick);
    QWidget window;
    auto* screen = new QWidget(&window);
    figure.provider.watch(screen, [] {});
    ASSERT_TRUE(settled(figure.provider));
    tick.set(1);
    EXPECT_EQ(figure.loads, 2);
}

// A page closed and waiting for its deletion, or a window closed: hidden, and its window
// hidden too, yet shown before, so not a screen still to be opened.
TEST(ScreenVisibility, AScreenHiddenWithItsWindowReadsNothingUntilShownAgain)
{
    IntStateProvider tick;
    Figure figure(tick);
    QWidget window;
    auto* screen = new QWidget(&window);
    window.resize(200, 100);
    window.show();
    figure.provider.watch(screen, [] {});
    ASSERT_TRUE(settled(figure.provider));
    ASSERT_EQ(figure.loads, 1);

    // Out of its window altogether, as a page left hidden and unparented.
    screen->hide();
    screen->setParent(nullptr);
    window.hide();
    tick.set(1);
    tick.set(2);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(figure.loads, 1);
    EXPECT_TRUE(figure.provider.isStale());

    // Shown again, it reads the last write.
    figure.stored = 5;
    screen->show();
    ASSERT_TRUE(spinUntil([&] { return figure.loads == 2; }));
    ASSERT_TRUE(settled(figure.provider));
    EXPECT_EQ(shown(figure.provider), 5);
    screen->hide();
    delete screen;
}

// A return: the rental's page lies under the form when the write lands, and the form's end
// uncovers it. Its entries all reload as the hold ends, not one by one as shows come in.
TEST(ScreenVisibility, APageUncoveredWithinAHoldReloadsAllItsEntriesAsTheHoldEnds)
{
    IntStateProvider tick;
    Figure details(tick);
    Figure agreement(tick);
    TwoPages pages;
    pages.stack.setCurrentWidget(pages.second);
    details.provider.watch(pages.second, [] {});
    agreement.provider.watch(pages.second, [] {});
    ASSERT_TRUE(settled(details.provider));
    ASSERT_TRUE(settled(agreement.provider));
    pages.stack.setCurrentWidget(pages.first);
    {
        const ReloadHold hold;
        tick.set(1);
        pages.stack.setCurrentWidget(pages.second);
        EXPECT_EQ(details.loads, 1);
    }
    // At once, before any queued event.
    EXPECT_EQ(details.loads, 2);
    EXPECT_EQ(agreement.loads, 2);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(details.loads, 2);
    EXPECT_EQ(agreement.loads, 2);
}

TEST(ScreenVisibility, AHoldDefersTheReloadsUntilItEndsAndSkipsWhatWasLoadedMeanwhile)
{
    IntStateProvider tick;
    Figure onScreen(tick);
    Figure opened(tick);
    QWidget window;
    window.show();
    onScreen.provider.watch(&window, [] {});
    opened.provider.watch(&window, [] {});
    ASSERT_TRUE(settled(onScreen.provider));
    ASSERT_TRUE(settled(opened.provider));
    {
        const ReloadHold hold;
        tick.set(1);
        EXPECT_EQ(onScreen.loads, 1);
        EXPECT_TRUE(onScreen.provider.isStale());
        // A page opened inside the hold reads at once.
        QWidget page(&window);
        opened.provider.watch(&page, [] {});
        EXPECT_EQ(opened.loads, 2);
    }
    EXPECT_EQ(onScreen.loads, 2);
    EXPECT_EQ(opened.loads, 2);
}

#include "support/future_wait.h"
#include "widget_test_support.h"
#include "widgets/tile_list_view.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// Tiles that fit the view get no scroll bar for the room kept for the floating button;
// tiles that overflow it get that room after the last one.
TEST(TileListView, TheRoomAfterTheLastTileComesOnlyOnceTheTilesOverflow)
{
    QStandardItemModel model;
    for (int row = 0; row < 8; ++row) {
        auto* item = new QStandardItem(QStringLiteral("Tile %1").arg(row));
        item->setSizeHint(QSize(200, 50));
        model.appendRow(item);
    }
    const auto window = test::themedWindow(400, 420);
    auto* view = new TileListView(window.get());
    view->setFrameShape(QFrame::NoFrame);
    view->setUniformItemSizes(true);
    view->setModel(&model);
    view->setBottomSpace(80);
    view->setGeometry(0, 0, 400, 420);
    view->show();
    ASSERT_TRUE(test::runQueuedEvents(5000));
    ASSERT_TRUE(test::runQueuedEvents(5000));
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());

    // Once the tiles overflow, the room comes after the last one.
    for (int row = 0; row < 4; ++row) {
        auto* item = new QStandardItem(QStringLiteral("More %1").arg(row));
        item->setSizeHint(QSize(200, 50));
        model.appendRow(item);
    }
    ASSERT_TRUE(test::runQueuedEvents(5000));
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 12 * 50 + 80 - view->viewport()->height());
}

} // namespace

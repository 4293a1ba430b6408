#include "widgets/tile_list_view.h"

#include <QScrollBar>

namespace tallimor {

TileListView::TileListView(QWidget* parent) : QListView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TileListView::setBottomSpace(int pixels)
{
    m_bottomSpace = pixels;
    updateGeometries();
}

void TileListView::updateGeometries()
{
    QListView::updateGeometries();
    // Room after the last tile, only when the tiles overflow the view already: a short list
    // needs none and must not get a scroll bar for it. The test must not depend on the
    // scroll bar itself: tiles that fit only without the room would show the bar, lose it
    // to the base class's range, and show it again, for ever.
    if (contentsSize().height() > viewport()->height())
        verticalScrollBar()->setRange(0, contentsSize().height() + m_bottomSpace - viewport()->height());
}

} // namespace tallimor

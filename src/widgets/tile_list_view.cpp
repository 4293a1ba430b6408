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
    // Room after the last tile, only when the tiles fill the view already: a short list
    // needs none and must not get a scroll bar for it.
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 || contentsSize().height() + m_bottomSpace > viewport()->height())
        bar->setRange(0, std::max(0, contentsSize().height() + m_bottomSpace - viewport()->height()));
}

} // namespace tallimor

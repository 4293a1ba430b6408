#pragma once

class QAbstractItemView;
class QWidget;

namespace tallimor {

class PagedListModelBase;

// Keeps `model` told which of its rows `view` shows and whether `frame` (the view when not
// given) is shown at all, as the view scrolls, resizes or changes rows and the frame is
// shown or hidden (a hidden branch or page), so the model refreshes only what is on screen
// and nothing while hidden. The frame is what stays shown while the view gives way to an
// empty or loading face, which must still follow the rows. `view` must show `model`
// itself, not a proxy of it. Lasts as long as the view.
void reportVisibleRows(QAbstractItemView* view, PagedListModelBase* model, QWidget* frame = nullptr);

} // namespace tallimor

#pragma once

class QAbstractItemView;

namespace tallimor {

class PagedListModelBase;

// Keeps `model` told which of its rows `view` shows and whether the view is shown at all,
// as it scrolls, resizes, changes rows, is shown or hidden (a hidden branch or page), so
// the model refreshes only what is on screen and nothing while hidden. `view` must show
// `model` itself, not a proxy of it. Lasts as long as the view.
void reportVisibleRows(QAbstractItemView* view, PagedListModelBase* model);

} // namespace tallimor

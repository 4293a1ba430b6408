#pragma once
#include <Qt>

class QFrame;
class QWidget;

namespace tallimor {

// A 1-pixel rule in the outline-variant colour.
QFrame* makeDivider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

} // namespace tallimor

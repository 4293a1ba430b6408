#pragma once
#include <QList>

class QApplication;
class QWidget;

namespace tallimor {

// The controls Tab visits under `root`, in reading order: container by container, top to
// bottom and, side by side, left to right. Only shown, enabled controls that take Tab;
// a control's own parts (a spin box's text) are not visited apart from it.
QList<QWidget*> readingOrder(QWidget* root);

// From now on Tab and Shift+Tab move through the window in reading order (inside an open
// dialog or sheet, through it alone, round and round), so a control added later (a new
// item line) takes its place; the control reached is scrolled into sight. A text box that takes Tab as text
// keeps it.
void installReadingOrder(QApplication& app);

} // namespace tallimor

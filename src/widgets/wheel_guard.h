#pragma once

class QWidget;

namespace tallimor {

// A drop-down or spin box inside a scrolling form takes the mouse wheel only while it has
// the keyboard focus; otherwise the wheel scrolls the page, so passing over a value with
// the pointer never changes it. The wheel no longer gives such an input the focus either.
void takeWheelOnlyWithFocus(QWidget* input);
// The same for every drop-down and spin box inside `root` (idempotent).
void takeWheelOnlyWithFocusWithin(QWidget* root);

} // namespace tallimor

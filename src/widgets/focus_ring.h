#pragma once

class QApplication;
class QWidget;

namespace tallimor {

// The ring that shows which control has the keyboard focus: 2 px in the theme's primary
// colour, 2 px outside the control, so it reads against the page, card or dialog around it
// and against a filled button's own colour alike. It shows once the owner uses the
// keyboard and goes with the next click. Buttons and switches get it, and any widget whose
// "focusRing" property is true (the date picker's day grid); rows and chips that draw a
// focus ring of their own set "ownFocusRing".
void installFocusRing(QApplication& app);

// The control the ring is drawn around now, or null when none shows.
QWidget* focusRingTarget();
// The ring itself while it shows (a child of one of the target's containers).
QWidget* focusRingWidget();

} // namespace tallimor

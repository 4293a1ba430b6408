#pragma once
#include <QString>

class QWidget;

namespace tallimor {

// Enables or disables `control` without sending the keyboard focus on to the next control
// (where a Space would press "Sign out"): a focused control that is disabled while it works
// leaves the focus with its container, and takes it back once enabled again, unless the
// owner has moved the focus meanwhile.
void setEnabledKeepingFocus(QWidget* control, bool enabled);

// The focused control inside `root`: its name and place among its namesakes, so a page
// built anew gives the focus back to its counterpart (the button a dialog was opened from).
struct FocusPlace {
    QString name;
    qsizetype index = -1; // none when the focus is elsewhere
};
FocusPlace focusPlaceIn(const QWidget* root);
// Focuses the counterpart of `place` inside `root` (the last namesake when fewer are left).
void restoreFocusPlace(QWidget* root, const FocusPlace& place);

} // namespace tallimor

#pragma once

class QAbstractButton;
class QApplication;
class QWidget;

namespace tallimor {

// How Enter reaches the main button of a form or dialog.
enum class EnterSubmits {
    WithControl, // a form: Ctrl+Enter anywhere in it
    InLastField, // a dialog: also Enter in its last text field
};

// Makes `button` the default of `scope`: the key `mode` names presses it (when it is
// enabled) wherever the focus is inside `scope`.
void setDefaultButton(QWidget* scope, QAbstractButton* button, EnterSubmits mode = EnterSubmits::WithControl);

// From now on Enter on a focused button presses it, and the defaults above take their keys.
void installEnterKeys(QApplication& app);

} // namespace tallimor

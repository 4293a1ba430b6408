#pragma once
#include <QString>
#include <exception>

class QWidget;

namespace tallimor {

// The application's handler for errors no screen handles (a failed repository call started
// from a screen, for one): the error's text in a snack-bar message on the active window, or
// on the window of `context` when no window is active. A database error's technical text
// goes to the log, never on screen.
void reportUnhandledError(QWidget* context, const QString& text);
void reportUnhandledError(QWidget* context, const std::exception_ptr& error);

// The text an error shows, in the owner's words (errorSentence).
QString errorText(const std::exception_ptr& error);

} // namespace tallimor

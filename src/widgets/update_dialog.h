#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

class AppDialog;
struct AppUpdate;

// "You're on 0.1.4. Tallimor <version> is available." and, when the update has notes, a
// blank line and the notes.
QString updateDialogMessage(const AppUpdate& update);

// The modal "Update available" prompt over the window of `context`: "Later" (text button)
// and "Update now" (filled). `onAnswer` receives true only for "Update now"; "Later",
// Escape and a click outside answer false. Returns the open dialog.
AppDialog* showUpdateDialog(QWidget* context, const AppUpdate& update, std::function<void(bool)> onAnswer);

} // namespace tallimor

#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

class AppDialog;

// Asks before a destructive or final action: `title`, `message`, "Cancel" and a filled
// button bearing `confirmLabel` (red when destructive). `onAnswer` receives true only for the
// confirm button; "Cancel", Escape and a click outside answer false. Returns the open dialog.
AppDialog* confirmDialog(QWidget* context, const QString& title, const QString& message,
                         const QString& confirmLabel, bool destructive, std::function<void(bool)> onAnswer);
AppDialog* confirmDialog(QWidget* context, const QString& title, const QString& message,
                         const QString& confirmLabel, std::function<void(bool)> onAnswer);
// The same with the other button saying what going back does ("Change items").
AppDialog* confirmDialog(QWidget* context, const QString& title, const QString& message, const QString& backLabel,
                         const QString& confirmLabel, bool destructive, std::function<void(bool)> onAnswer);

} // namespace tallimor

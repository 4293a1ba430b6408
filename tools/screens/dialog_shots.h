#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tallimor::screens {

// A dialog, sheet or message pictured over the page that opens it: go to `location`, press
// what `opener` finds in the window, picture what comes up.
struct DialogShot {
    QString stem;     // "dialog-payment"
    QString location; // "/invoices/5b0c…"
    std::function<QWidget*(QWidget* window)> opener;
    bool snackBar = false; // what comes up is a snack-bar message, not an overlay
};

// The pickers, the payment dialog, the date picker, a confirmation and a snack-bar message,
// on the demo shop's records (`idsByArea` as for the routes).
QList<DialogShot> plannedDialogShots(const QHash<QString, QString>& idsByArea);

// Presses `opener` (a click, as a person would) and waits until an overlay or, for a
// snack-bar shot, a message shows. False when nothing came up within `limitMs`.
bool openDialog(QWidget* window, const DialogShot& shot, int limitMs);

// Closes every overlay and message `window` shows, as Escape would.
void closeDialogs(QWidget* window);

} // namespace tallimor::screens

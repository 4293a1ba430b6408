/*
 * Brings up pickers, dialogs and snack-bar messages over their pages so they can be pictured, then
 * clears them away. Each planned shot pairs a page location with a finder that searches the window
 * only when openDialog runs it, so the caller must have navigated there first. openDialog clicks
 * what was found and processes events until something shows or time runs out. closeDialogs then
 * empties the window for the next shot.
 */
#include "dialog_shots.h"

#include "widgets/date_field.h"
#include "widgets/modal_overlay.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QWidget>

namespace tallimor::screens {
namespace {

// The button of that name in the window, shown and enabled.
std::function<QWidget*(QWidget*)> button(const QString& objectName)
{
    // The name is captured by value because the finder outlives this call. All matches are tried,
    // since a hidden or disabled button of the same name may come first.
    return [objectName](QWidget* window) -> QWidget* {
        for (QAbstractButton* each : window->findChildren<QAbstractButton*>(objectName)) {
            if (each->isVisible() && each->isEnabled())
                return each;
        }
        return nullptr;
    };
}

std::function<QWidget*(QWidget*)> dateButton(const QString& fieldName)
{
    return [fieldName](QWidget* window) -> QWidget* {
        auto* field = window->findChild<DateField*>(fieldName);
        return field && field->isVisible() ? field->button() : nullptr;
    };
}

bool overlayShown(QWidget* window)
{
    for (ModalOverlay* overlay : window->findChildren<ModalOverlay*>()) {
        // An overlay that has finished but is still a visible child does not count as open.
        if (overlay->isVisible() && !overlay->isFinished())
            return true;
    }
    return false;
}

bool snackShown(QWidget* window)
{
    auto* host = window->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly);
    return host && !host->currentText().isEmpty();
}

} // namespace

QList<DialogShot> plannedDialogShots(const QHash<QString, QString>& idsByArea)
{
    const QString checkout = QStringLiteral("/rentals/checkout");
    return {
        {QStringLiteral("dialog-customer-picker"), checkout, button(QStringLiteral("chooseCustomer"))},
        {QStringLiteral("dialog-item-picker"), checkout, button(QStringLiteral("addItem"))},
        {QStringLiteral("dialog-date-picker"), checkout, dateButton(QStringLiteral("dueDate"))},
        {QStringLiteral("dialog-snack-bar"), checkout, button(QStringLiteral("submitButton")), true},
        {QStringLiteral("dialog-payment"), QStringLiteral("/invoices/") + idsByArea.value(QStringLiteral("invoices")),
         button(QStringLiteral("recordPayment"))},
        {QStringLiteral("dialog-confirm-delete"), QStringLiteral("/inventory/") + idsByArea.value(QStringLiteral("inventory")),
         button(QStringLiteral("deleteItem"))},
    };
}

bool openDialog(QWidget* window, const DialogShot& shot, int limitMs)
{
    QWidget* opener = shot.opener(window);
    auto* pressable = qobject_cast<QAbstractButton*>(opener);
    if (!pressable)
        return false;
    pressable->click();
    const QDeadlineTimer deadline(limitMs);
    // The loop and the final answer share this test.
    const auto shown = [&] { return shot.snackBar ? snackShown(window) : overlayShown(window); };
    while (!shown() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Let the overlay's entrance and the panel's layout finish.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    // Asked again because what came up may have gone during the extra rounds.
    return shown();
}

void closeDialogs(QWidget* window)
{
    for (ModalOverlay* overlay : window->findChildren<ModalOverlay*>()) {
        if (!overlay->isFinished())
            overlay->dismiss();
    }
    hideCurrentSnack(window);
    // processEvents alone does not carry out deleteLater requests here, so they are delivered
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace tallimor::screens

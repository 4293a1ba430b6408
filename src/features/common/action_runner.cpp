/*
 * Runs one operation at a time for a screen, with its controls held busy meanwhile. Success and
 * failure both end in setBusy(false), the latter through finishWithError().
 */
#include "features/common/action_runner.h"

#include "widgets/busy_button.h"

namespace tallimor {

ActionRunner::ActionRunner(QWidget* screen, ProviderContainer& container)
    : QObject(screen), m_screen(screen), m_container(container)
{
}

void ActionRunner::setControls(QList<QWidget*> controls)
{
    // Replaces the earlier set. The guarded pointers let setBusy() skip controls destroyed since.
    m_controls.clear();
    for (QWidget* control : controls)
        m_controls.append(control);
}

void ActionRunner::runVoid(const std::function<QFuture<void>()>& start, std::function<void()> onDone)
{
    if (m_busy)
        return;
    setBusy(true);
    QFuture<void> future;
    try {
        future = start();
    } catch (...) {
        // An exception from start() itself leaves no future to wait for, so the controls are
        // released here.
        finishWithError(std::current_exception());
        return;
    }
    whenFinished(future, QCoreApplication::instance(),
                 [self = QPointer<ActionRunner>(this), container = &m_container, onDone = std::move(onDone)](
                     QFuture<void> done) {
                     try {
                         done.waitForFinished(); // rethrows the operation's exception
                     } catch (...) {
                         if (self)
                             self->finishWithError(std::current_exception());
                         return;
                     }
                     refreshAll(*container);
                     if (!self)
                         return;
                     // Busy ends before `onDone`, so that callback can start another action
                     // without being turned away.
                     self->setBusy(false);
                     if (onDone)
                         onDone();
                 });
}

void ActionRunner::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QWidget>& control : std::as_const(m_controls)) {
        if (!control)
            continue;
        if (auto* button = qobject_cast<BusyButton*>(control.data()))
            button->setBusy(busy);
        else
            control->setEnabled(!busy);
    }
}

void ActionRunner::finishWithError(std::exception_ptr error)
{
    // The controls come back first, whether or not there is still a screen to show the error on.
    setBusy(false);
    if (m_screen)
        reportUnhandledError(m_screen, error);
}

} // namespace tallimor

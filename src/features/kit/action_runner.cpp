/*
 * Holds the parts of an action's run that don't depend on its result type. The launch template
 * calls setBusy before the start and after a success, and finishWithError when the start or the
 * outcome throws.
 */
#include "features/kit/action_runner.h"

#include "widgets/busy_button.h"
#include "widgets/kept_focus.h"
#include "widgets/unhandled_error.h"

namespace tallimor {

ActionRunner::ActionRunner(QWidget* screen, ProviderContainer& container)
    : QObject(screen), m_screen(screen), m_container(container)
{
}

void ActionRunner::setControls(QList<QWidget*> controls)
{
    m_controls.clear();
    for (QWidget* control : controls)
        m_controls.append(control);
}

void ActionRunner::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QWidget>& control : std::as_const(m_controls)) {
        // The list holds QPointers, so a control deleted since setControls reads as null here.
        if (!control)
            continue;
        if (auto* button = qobject_cast<BusyButton*>(control.data()))
            button->setBusy(busy);
        else
            setEnabledKeepingFocus(control, !busy);
    }
}

void ActionRunner::finishWithError(std::exception_ptr error, const std::function<void(const QString&)>& onFailed)
{
    setBusy(false);
    if (!m_screen)
        return;
    const QString sentence = errorSentence(error, m_subject);
    if (onFailed)
        onFailed(sentence);
    else
        reportUnhandledError(m_screen, sentence);
    Q_EMIT ended();
}

} // namespace tallimor

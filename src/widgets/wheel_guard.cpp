#include "widgets/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace tallimor {
namespace {

// Lives as a child of the input it guards.
class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            // Ignored and filtered: QApplication hands the wheel on to the parents, up to
            // the scroll area.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool takesValuesByWheel(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

void takeWheelOnlyWithFocus(QWidget* input)
{
    if (!input || input->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    input->setFocusPolicy(Qt::StrongFocus);
    input->installEventFilter(new WheelGuard(input));
}

void takeWheelOnlyWithFocusWithin(QWidget* root)
{
    for (QWidget* each : root->findChildren<QWidget*>()) {
        if (takesValuesByWheel(each))
            takeWheelOnlyWithFocus(each);
    }
}

} // namespace tallimor

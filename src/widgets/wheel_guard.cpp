#include "widgets/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QWheelEvent>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace tallimor {
namespace {

// Lives as a child of the input it guards.
class WheelGuard : public QObject {
public:
    // Known by name: without a meta-object of its own, a lookup by type would take any
    // child object of the input (a combo box has several).
    static inline const QString kName = QStringLiteral("tallimorWheelGuard");

    explicit WheelGuard(QObject* input) : QObject(input) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* input = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Wheel && !input->hasFocus()) {
            // Handed to the enclosing scroll area instead: the page scrolls and the value
            // stays. (Qt passes a wheel on to the parents only when it came from the system.)
            QAbstractScrollArea* area = nullptr;
            for (QWidget* up = input->parentWidget(); up && !area; up = up->parentWidget())
                area = qobject_cast<QAbstractScrollArea*>(up);
            if (area) {
                const auto* wheel = static_cast<QWheelEvent*>(event);
                QWheelEvent forwarded(input->mapTo(area->viewport(), wheel->position()), wheel->globalPosition(),
                                      wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                                      wheel->phase(), wheel->inverted(), wheel->source());
                QApplication::sendEvent(area->viewport(), &forwarded);
            }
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
    if (!input || input->findChild<QObject*>(WheelGuard::kName, Qt::FindDirectChildrenOnly))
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

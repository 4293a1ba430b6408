/*
 * Keeps the keyboard focus from straying when a control is disabled or a page is rebuilt. For a
 * disabled control, a marker object among its children remembers where the focus was parked, and
 * the enabling call reads and deletes it. For a rebuilt page, the focus is recorded by object name
 * and position and looked up again in the new widgets.
 */
#include "widgets/kept_focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace tallimor {
namespace {

// Where the focus of a disabled control waits.
class ParkedFocus : public QObject {
public:
    ParkedFocus(QWidget* control, QWidget* park) : QObject(control), park(park)
    {
        setObjectName(QStringLiteral("parkedFocus"));
    }
    QPointer<QWidget> park;
};

ParkedFocus* parkedOf(const QWidget* control)
{
    // ParkedFocus has no Q_OBJECT, so qobject_cast cannot be used on it.
    return dynamic_cast<ParkedFocus*>(control->findChild<QObject*>(QStringLiteral("parkedFocus"), Qt::FindDirectChildrenOnly));
}

} // namespace

void setEnabledKeepingFocus(QWidget* control, bool enabled)
{
    if (!control)
        return;
    if (!enabled && control->isEnabled() && control->hasFocus() && control->parentWidget()) {
        QWidget* park = control->parentWidget();
        delete parkedOf(control);
        new ParkedFocus(control, park);
        // The focus has to leave before setEnabled(false), since Qt passes the focus of a disabled
        // widget on to the next one in the tab chain.
        park->setFocus(Qt::OtherFocusReason);
    }
    control->setEnabled(enabled);
    if (!enabled)
        return;
    if (ParkedFocus* parked = parkedOf(control)) {
        // The focus goes back only if it still sits on the park; a park deleted meanwhile reads as
        // null.
        const bool waiting = parked->park && QApplication::focusWidget() == parked->park;
        delete parked;
        if (waiting && control->isVisible())
            control->setFocus(Qt::OtherFocusReason);
    }
}

FocusPlace focusPlaceIn(const QWidget* root)
{
    QWidget* focus = QApplication::focusWidget();
    if (!root || !focus || !root->isAncestorOf(focus) || focus->objectName().isEmpty())
        return {};
    const QList<QWidget*> namesakes = root->findChildren<QWidget*>(focus->objectName());
    return {focus->objectName(), namesakes.indexOf(focus)};
}

void restoreFocusPlace(QWidget* root, const FocusPlace& place)
{
    if (!root || place.index < 0)
        return;
    const QList<QWidget*> namesakes = root->findChildren<QWidget*>(place.name);
    if (namesakes.isEmpty())
        return;
    // With place.index 2 and two namesakes left, value() finds no entry 2 and gives the last one.
    QWidget* counterpart = namesakes.value(place.index, namesakes.last());
    if (counterpart->isEnabled() && (counterpart->focusPolicy() & Qt::TabFocus))
        counterpart->setFocus(Qt::OtherFocusReason);
}

} // namespace tallimor

/*
 * Routes Return and Enter to buttons through one event filter on the application.
 * setDefaultButton() leaves a marker object as a direct child of the scope, and the filter walks
 * up from the focused widget to the nearest marker to learn which button to press and in which
 * mode. A key that presses nothing goes on to the widget as usual.
 */
#include "widgets/enter_key.h"

#include "widgets/reading_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tallimor {
namespace {

class DefaultButton : public QObject {
public:
    DefaultButton(QWidget* scope, QAbstractButton* button, EnterSubmits mode)
        : QObject(scope), scope(scope), button(button), mode(mode)
    {
        setObjectName(QStringLiteral("defaultButton"));
    }
    QWidget* scope;
    // Held weakly, because the button may be deleted before the scope. `scope` can be a raw
    // pointer, as the marker is its child and goes with it.
    QPointer<QAbstractButton> button;
    EnterSubmits mode;
};

DefaultButton* markOf(const QWidget* scope)
{
    return dynamic_cast<DefaultButton*>(scope->findChild<QObject*>(QStringLiteral("defaultButton"), Qt::FindDirectChildrenOnly));
}

DefaultButton* defaultFor(QWidget* focus)
{
    for (QWidget* up = focus; up; up = up->parentWidget()) {
        if (DefaultButton* mark = markOf(up))
            return mark;
    }
    return nullptr;
}

bool press(QAbstractButton* button)
{
    // click() would work on a hidden button, so visibility is tested here; answering false lets
    // the key go on.
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

bool isLastTextField(QWidget* scope, QWidget* focus)
{
    const QList<QWidget*> chain = readingOrder(scope);
    // Walks backwards and lets the first QLineEdit met decide, so buttons or other inputs after it
    // do not matter.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (qobject_cast<QLineEdit*>(*it))
            return *it == focus;
    }
    return false;
}

class EnterKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // An application filter also sees the key for other receivers, such as the parents an
        // ignored key moves on to.
        if (!focus || watched != focus)
            return false;
        // The keypad's Enter carries KeypadModifier, which would otherwise fail both comparisons
        // below.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier) {
            DefaultButton* mark = defaultFor(focus);
            return mark && press(mark->button);
        }
        if (modifiers != Qt::NoModifier)
            return false;
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            // A button inside a list's row belongs to the list.
            if (!qobject_cast<QAbstractItemView*>(button->parentWidget()))
                return press(button);
            return false;
        }
        if (qobject_cast<QLineEdit*>(focus)) {
            DefaultButton* mark = defaultFor(focus);
            if (mark && mark->mode == EnterSubmits::InLastField && isLastTextField(mark->scope, focus))
                return press(mark->button);
        }
        return false;
    }
};

} // namespace

void setDefaultButton(QWidget* scope, QAbstractButton* button, EnterSubmits mode)
{
    delete markOf(scope);
    new DefaultButton(scope, button, mode);
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true);
}

void installEnterKeys(QApplication& app)
{
    static QPointer<EnterKeys> installed;
    if (installed)
        return;
    installed = new EnterKeys(&app);
    app.installEventFilter(installed);
}

} // namespace tallimor

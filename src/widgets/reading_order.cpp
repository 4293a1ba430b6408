/*
 * An application-wide event filter takes over Tab and Shift+Tab. On each press it finds the
 * overlay panel or window around the focused widget, lists the controls there by their present
 * geometry, and moves the focus one place along, wrapping at the ends. The list is not kept
 * between presses, so controls may come, go or move freely. Presses it declines go on to Qt's own
 * handling.
 */
#include "widgets/reading_order.h"

#include "widgets/modal_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <algorithm>

namespace tallimor {
namespace {

// A page's scroll area takes the focus only to scroll; its content is what is visited.
bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !qobject_cast<const QScrollArea*>(widget);
}

// The shown children of `parent` as a reader meets them: lines top to bottom, where a
// child whose middle lies within the first of a line's height belongs to that line, and
// each line left to right.
QList<QWidget*> inReadingOrder(const QWidget* parent)
{
    QList<QWidget*> children;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible() && !qobject_cast<ModalOverlay*>(child))
            children << child;
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QWidget*> ordered;
    qsizetype lineStart = 0;
    // Runs one step past the last child so that the last line is flushed too. With children 30
    // high at tops 0, 4 and 40, the first line's bottom is 29: middles of 18 and 54 put the second
    // child on that line and the third on a new one.
    for (qsizetype i = 0; i <= children.size(); ++i) {
        const QRect first = lineStart < children.size() ? children[lineStart]->geometry() : QRect();
        if (i < children.size() && i > lineStart && children[i]->geometry().center().y() <= first.bottom())
            continue;
        if (i > lineStart) {
            std::stable_sort(children.begin() + lineStart, children.begin() + i, [](const QWidget* a, const QWidget* b) {
                return a->geometry().left() < b->geometry().left();
            });
            ordered.append(children.mid(lineStart, i - lineStart));
        }
        lineStart = i;
    }
    return ordered;
}

// Goes depth first, so a container's controls stay together. A control that takes Tab is not
// searched further, and a disabled container drops out with its contents.
void collect(const QWidget* parent, QList<QWidget*>& chain)
{
    for (QWidget* child : inReadingOrder(parent)) {
        if (takesTab(child))
            chain << child;
        else if (child->isEnabled())
            collect(child, chain);
    }
}

// Where Tab goes round: an open dialog or sheet, else the whole window.
QWidget* scopeOf(QWidget* focus)
{
    // The nearest overlay wins. Its panel must be the root, because inReadingOrder() skips
    // overlays when listing a window.
    for (QWidget* up = focus; up; up = up->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(up))
            return overlay->panel();
    }
    return focus->window();
}

// A read-only editor cannot insert a tab, so Tab leaves it even where tabChangesFocus() is off.
bool keepsTabAsText(const QWidget* focus)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(focus))
        return !rich->tabChangesFocus() && !rich->isReadOnly();
    return false;
}

class ReadingOrder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QWidget* focus = QApplication::focusWidget();
        // The filter also sees the key on its way through the window and parent widgets; acting
        // for the focus widget alone avoids moving twice.
        if (!focus || watched != focus || keepsTabAsText(focus) || focus->window()->windowType() == Qt::Popup)
            return false;
        const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        QWidget* scope = scopeOf(focus);
        const QList<QWidget*> chain = readingOrder(scope);
        if (chain.isEmpty())
            return false;
        qsizetype at = -1;
        // The focus may sit in an inner part of a listed control or in its focus proxy; either
        // marks that control's place.
        for (qsizetype i = 0; i < chain.size() && at < 0; ++i) {
            if (chain[i] == focus || chain[i]->isAncestorOf(focus) || chain[i]->focusProxy() == focus)
                at = i;
        }
        const qsizetype count = chain.size();
        // Adding count - 1 steps back without a negative remainder: of 5 controls, place 0 goes
        // back to (0 + 4) % 5 = 4. A focus not on the list enters at the first control, or at the
        // last when going backwards.
        const qsizetype next = at < 0 ? (backwards ? count - 1 : 0) : (at + (backwards ? count - 1 : 1)) % count;
        QWidget* target = chain[next];
        target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll && scroll->widget()
                && scroll->widget()->isAncestorOf(target))
                scroll->ensureWidgetVisible(target, 8, 8);
        }
        return true;
    }
};

} // namespace

QList<QWidget*> readingOrder(QWidget* root)
{
    QList<QWidget*> chain;
    if (root)
        collect(root, chain);
    return chain;
}

void installReadingOrder(QApplication& app)
{
    // Clears itself when the application deletes the filter, so a later application object can
    // install a new one.
    static QPointer<ReadingOrder> installed;
    if (installed)
        return;
    installed = new ReadingOrder(&app);
    app.installEventFilter(installed);
}

} // namespace tallimor

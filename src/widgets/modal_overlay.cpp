#include "widgets/modal_overlay.h"

#include "widgets/app_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace tallimor {

OverlayPanel::OverlayPanel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_NoMousePropagation);
}

ModalOverlay::ModalOverlay(QWidget* context)
    : QWidget(context->window())
    , m_panel(new OverlayPanel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    parentWidget()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });
    hide();
}

void ModalOverlay::open()
{
    m_focusBefore = QApplication::focusWidget();
    relayout();
    show();
    raise();
    if (m_initialFocus && isAncestorOf(m_initialFocus))
        m_initialFocus->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::finish(const QVariant& answer)
{
    if (m_finished)
        return;
    m_finished = true;
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    // The callback may open another overlay or close the window; this one goes either way.
    deleteLater();
    Q_EMIT closed(answer);
    if (m_onClosed)
        m_onClosed(answer);
}

ModalOverlay* ModalOverlay::enclosing(const QWidget* widget)
{
    for (QObject* object = widget ? widget->parent() : nullptr; object; object = object->parent()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(object))
            return overlay;
    }
    return nullptr;
}

void ModalOverlay::relayout()
{
    setGeometry(parentWidget()->rect());
    m_panel->setGeometry(panelGeometry(rect()));
}

bool ModalOverlay::isTopmost() const
{
    const auto siblings = parentWidget()->findChildren<ModalOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        if (!(*it)->isFinished() && (*it)->isVisible())
            return *it == this;
    }
    return false;
}

void ModalOverlay::keepFocusInside(QWidget* now)
{
    if (m_finished || !isVisible() || !now || now == this || isAncestorOf(now) || !isTopmost())
        return;
    // Focus may move into a newer overlay of the same window or into another window.
    if (now->window() != window() || enclosing(now))
        return;
    setFocus(Qt::OtherFocusReason);
}

bool ModalOverlay::event(QEvent* event)
{
    // While open, keys belong to the overlay: the window's shortcuts stay quiet.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(scheme().scrim, 0.32));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    // The panel keeps its own clicks; what arrives here hit the scrim.
    event->accept();
    dismiss();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    // Unused keys stop here rather than reaching the window beneath.
    event->accept();
}

} // namespace tallimor

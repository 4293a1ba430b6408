/*
 * Sits in front of the whole application's key presses and tells a scanned item code from ordinary
 * typing. eventFilter() picks the presses meant for the screen, and handleKey() holds them while
 * they still fit a payload. They leave in one of two ways: dropped when Enter completes a valid
 * code, or sent on by release().
 */
#include "features/inventory/scanner_keyboard_input.h"

#include "core/item_qr_payload.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tallimor {
namespace {

bool isModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

// Text that a scanner reading an item's QR code may have typed so far.
bool couldBePayload(const QString& typed)
{
    // Two tests, as the text may still be shorter than the prefix or already run past it.
    return kItemQrPrefix.startsWith(typed) || typed.startsWith(kItemQrPrefix);
}

} // namespace

ScannerKeyboardInput::ScannerKeyboardInput(QWidget* screen) : QObject(screen), m_screen(screen)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(kReleaseAfterMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &ScannerKeyboardInput::release);
    qApp->installEventFilter(this);
}

bool ScannerKeyboardInput::listening() const
{
    if (!m_screen || !m_screen->isVisible())
        return false;
    // A page pushed over the screen hides it, so it stops listening by itself.
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget, the screen counts while its window is the active one.
    if (!focus)
        return QApplication::activeWindow() == m_screen->window();
    return focus == m_screen || m_screen->isAncestorOf(focus);
}

bool ScannerKeyboardInput::eventFilter(QObject* watched, QEvent* event)
{
    if (m_replaying || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // Every key press reaches the filter once per widget it passes through; take it once.
    if (watched != QApplication::focusWidget() && QApplication::focusWidget())
        return QObject::eventFilter(watched, event);
    // Keys already held when the screen stops listening are sent on before this one.
    if (!listening()) {
        release();
        return QObject::eventFilter(watched, event);
    }
    return handleKey(watched, *static_cast<QKeyEvent*>(event)) || QObject::eventFilter(watched, event);
}

bool ScannerKeyboardInput::handleKey(QObject* watched, const QKeyEvent& key)
{
    if (isModifierOnly(key.key()))
        return false;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        if (m_typed.startsWith(kItemQrPrefix)) {
            if (const std::optional<QString> id = itemIdFromScannedText(m_typed)) {
                m_releaseTimer.stop();
                m_held.clear();
                m_typed.clear();
                Q_EMIT itemScanned(*id);
                return true;
            }
        }
        // The held keys go first and Enter then passes through, so the widget gets them in the
        // typed order.
        release();
        return false;
    }
    const QString text = key.text();
    const QString typed = m_typed + text;
    if (text.isEmpty() || !text.at(0).isPrint() || !couldBePayload(typed)) {
        release();
        return false;
    }
    m_typed = typed;
    m_held.append({watched, key.key(), key.modifiers(), text});
    // Restarted by each held key, so the pause is measured from the last one.
    m_releaseTimer.start();
    return true;
}

void ScannerKeyboardInput::release()
{
    m_releaseTimer.stop();
    m_typed.clear();
    // Emptied before sending, so a release() reached from within a delivery cannot send a key
    // twice.
    const QList<HeldKey> held = std::exchange(m_held, {});
    // Lets the filter pass these presses instead of holding them again.
    m_replaying = true;
    for (const HeldKey& key : held) {
        if (!key.target)
            continue;
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QCoreApplication::sendEvent(key.target, &press);
    }
    m_replaying = false;
}

} // namespace tallimor

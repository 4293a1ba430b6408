#include "features/inventory/scanner_keyboard_input.h"

#include "features/scan/item_qr_payload.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tallimor {
namespace {

// Scanners type far faster than this; a longer pause means a person started over.
constexpr qint64 kMaxPauseMs = 1000;

bool takesText(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

ScannerKeyboardInput::ScannerKeyboardInput(QWidget* screen) : QObject(screen), m_screen(screen)
{
    qApp->installEventFilter(this);
}

bool ScannerKeyboardInput::listening() const
{
    if (!m_screen || !m_screen->isVisible())
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Only keys meant for this screen's window, and none a text input is taking.
    if (focus && focus->window() != m_screen->window())
        return false;
    // A page pushed over the screen hides it, so it stops listening by itself.
    return !takesText(focus);
}

bool ScannerKeyboardInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !listening())
        return QObject::eventFilter(watched, event);
    // Every key press reaches the filter once per widget it passes through; take it once.
    if (watched != QApplication::focusWidget() && QApplication::focusWidget())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (m_sinceLastKey.isValid() && m_sinceLastKey.elapsed() > kMaxPauseMs)
        m_typed.clear();
    m_sinceLastKey.start();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const QString typed = std::exchange(m_typed, {}).trimmed();
        if (typed.startsWith(kItemQrPrefix)) {
            if (const std::optional<QString> id = itemIdFromScannedText(typed)) {
                Q_EMIT itemScanned(*id);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        m_typed += text;
    return QObject::eventFilter(watched, event);
}

} // namespace tallimor

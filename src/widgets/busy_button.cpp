#include "widgets/busy_button.h"

#include "widgets/app_theme.h"
#include "widgets/circular_progress.h"

namespace tallimor {

BusyButton::BusyButton(const QString& text, ButtonKind kind, QWidget* parent)
    : QPushButton(text, parent)
    , m_progress(new CircularProgress(20, 2.0, this))
{
    styleButton(this, kind);
    m_progress->setObjectName(QStringLiteral("busyButtonProgress"));
    m_progress->hide();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_label = text();
        setMinimumWidth(width());
        setText(QString());
        m_progress->setColor(withOpacity(scheme().onSurface, 0.38));
        m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
        m_progress->show();
    } else {
        m_progress->hide();
        setText(m_label);
        setMinimumWidth(0);
    }
    setEnabled(!busy);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

} // namespace tallimor

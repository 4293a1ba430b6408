/*
 * Swaps a button's icon and label for a progress indicator and back. Going busy saves both and
 * coming back restores them, so a label set meanwhile goes to the saved copy.
 */
#include "widgets/busy_button.h"

#include "widgets/kept_focus.h"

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
    // A second call with true would otherwise save the busy text and the empty icon over the real
    // ones.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_label = text();
        // The indicator stands where the icon was.
        m_icon = icon();
        setIcon(QIcon());
        // Taken before the text changes, so a shorter busy text cannot narrow the button.
        setMinimumWidth(width());
        setText(m_busyText);
        m_progress->setColor(withOpacity(scheme().onSurface, 0.38));
        placeProgress();
        m_progress->show();
    } else {
        m_progress->hide();
        setIcon(m_icon);
        setText(m_label);
        setMinimumWidth(0);
    }
    setEnabledKeepingFocus(this, !busy);
}

void BusyButton::setLabel(const QString& label)
{
    if (m_busy)
        m_label = label;
    else
        setText(label);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeProgress();
}

void BusyButton::placeProgress()
{
    // Alone it is centred; with a busy text it stands left of the centred text.
    const int gap = 8;
    const int textWidth = m_busyText.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_busyText);
    // For a 20 wide indicator in a 200 wide button, x is 90 when alone, and 60 - 8 - 20 = 32
    // beside an 80 wide busy text.
    const int x = m_busyText.isEmpty() ? (width() - m_progress->width()) / 2
                                       : (width() - textWidth) / 2 - gap - m_progress->width();
    m_progress->move(qMax(0, x), (height() - m_progress->height()) / 2);
}

} // namespace tallimor

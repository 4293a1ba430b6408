/*
 * Wraps a progress dialog whose lifetime follows this object, while allowing for the dialog being
 * destroyed earlier along with its parent window.
 */
#include "widgets/slow_progress.h"

#include <QProgressDialog>
#include <QWidget>

namespace tallimor {

// A range from 0 to 0 makes Qt show a busy bar instead of a percentage. Without a context the
// dialog has no parent.
SlowProgress::SlowProgress(QWidget* context, const QString& text)
    : m_dialog(new QProgressDialog(text, QString(), 0, 0, context ? context->window() : nullptr))
{
    m_dialog->setObjectName(QStringLiteral("slowProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Tallimor"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setCancelButton(nullptr);
    // With closing and resetting off, the dialog is not hidden by its progress value.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // Its own timer shows it after this long, unless it is gone by then.
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setValue(0);
}

SlowProgress::~SlowProgress()
{
    // The guarded pointer is null if the parent window has already deleted the dialog. Otherwise
    // deletion waits for the event loop.
    if (m_dialog)
        m_dialog->deleteLater();
}

QProgressDialog* SlowProgress::dialog() const { return m_dialog; }

void SlowProgress::setText(const QString& text)
{
    if (m_dialog)
        m_dialog->setLabelText(text);
}

} // namespace tallimor

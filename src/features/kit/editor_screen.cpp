/*
 * Keeps an editor page in one of three states: loading, load failed, or form ready to save. The
 * header's load() drives the changes, calling showLoading() first and then showForm() or
 * showLoadFailure(). Each of these sets m_ready and the visibility of the save controls together.
 * Both save controls end in saveRequested; saveWith() then does the write, marks the form saved
 * and closes the page.
 */
#include "features/kit/editor_screen.h"

#include "navigation/router.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/kit/unsaved_changes.h"
#include "widgets/app_bar.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/form_field.h"
#include "widgets/form_footer.h"
#include "widgets/form_order.h"
#include "widgets/unhandled_error.h"
#include "widgets/wheel_guard.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {

EditorScreen::EditorScreen(ProviderContainer& container, const QString& title, const QString& saveLabel,
                           QWidget* parent)
    : FormPage(container, title, Body::Loaded, parent)
    , m_form(new QVBoxLayout)
    , m_saveAction(new QPushButton(QStringLiteral("Save")))
{
    m_form->setSpacing(4);
    column()->addLayout(m_form);
    column()->addStretch();
    watchChanges();
    addFooter(saveLabel)->button()->setObjectName(QStringLiteral("saveButton"));

    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAction->setProperty("variant", QStringLiteral("text"));
    m_saveAction->setCursor(Qt::PointingHandCursor);
    // Off the Tab chain: a key typed before the owner reaches a field must not save. Tab
    // reaches the footer's save button instead.
    m_saveAction->setFocusPolicy(Qt::NoFocus);
    appBar()->addActionWidget(m_saveAction);

    // addFooter() gave the runner the footer's button alone, so the controls are named again with
    // the app bar's action among them.
    runner()->setControls({footer()->button(), m_saveAction});
    const auto save = [this] {
        if (m_ready)
            Q_EMIT saveRequested();
    };
    connect(m_saveAction, &QPushButton::clicked, this, save);
    connect(footer(), &FormFooter::submitted, this, save);
    showLoading(); // until the screen shows its form or loads its record
}

BusyButton* EditorScreen::saveButton() const
{
    return footer()->button();
}

bool EditorScreen::hasChanges() const
{
    // Until the form is ready, values being filled in by a load differ from the state
    // watchChanges() took in the constructor; they are not the owner's changes.
    return m_ready && changes()->hasChanges();
}

void EditorScreen::requestLeave(std::function<void()> leave)
{
    if (!m_ready) {
        leave();
        return;
    }
    FormPage::requestLeave(std::move(leave));
}

bool EditorScreen::passesChecks()
{
    // focusFirstError() answers true when it found a field with an error, hence the negation.
    return !focusFirstError(formFieldsOf(m_form));
}

void EditorScreen::saveWith(const std::function<QFuture<void>()>& write)
{
    if (!m_ready)
        return;
    runner()->runVoid(write, [this] {
        // Marked before closing, so the page has no changes left when it is popped, and also
        // counts as saved if close() leaves it standing.
        changes()->markSaved();
        close();
    });
}

void EditorScreen::showLoading()
{
    m_ready = false;
    setSaveOffered(false);
    body()->showLoading();
}

void EditorScreen::showForm()
{
    m_ready = true;
    setSaveOffered(true);
    body()->showContent();
    // The fields hold the loaded or initial values by now, so this replaces the constructor's
    // baseline; without it a freshly loaded record would count as changed.
    changes()->markSaved();
    takeWheelOnlyWithFocusWithin(scroll()->widget());
    QList<QWidget*> chain = tabChainOf(m_form);
    chain << footer()->button();
    setTabChain(chain);
    focusFirstField();
}

void EditorScreen::showLoadFailure(const std::exception_ptr& error)
{
    m_ready = false;
    setSaveOffered(false);
    QPushButton* retry = makeButton(ButtonKind::Filled, QStringLiteral("Retry"), nullptr, QStringLiteral("refresh"));
    retry->setObjectName(QStringLiteral("retryLoad"));
    // m_reload repeats the whole of load(), so a retry passes through showLoading() and can end
    // here again.
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_reload)
            m_reload();
    });
    body()->setEmptyState(
        new EmptyState(QStringLiteral("error_outline"), QStringLiteral("Could not open this record"), errorText(error), retry));
    body()->showEmpty();
}

void EditorScreen::setSaveOffered(bool offered)
{
    footer()->setVisible(offered);
    m_saveAction->setVisible(offered);
}

void EditorScreen::focusFirstField()
{
    // Hidden widgets cannot take the focus yet, so the wish is kept for showEvent().
    if (!isVisible()) {
        m_focusPending = true; // done once the page shows
        return;
    }
    m_focusPending = false;
    const QList<QWidget*> chain = tabChainOf(m_form);
    if (!chain.isEmpty())
        chain.first()->setFocus(Qt::OtherFocusReason);
}

void EditorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_focusPending && m_ready) {
        // After the page stack has finished switching, which moves the focus itself.
        QMetaObject::invokeMethod(this, [this] {
            // Checked again because the call is queued: if the focus was placed in the meantime,
            // it must not jump back to the first field.
            if (m_focusPending)
                focusFirstField();
        }, Qt::QueuedConnection);
    }
}

void EditorScreen::close()
{
    // A write may finish after the owner has moved to another page; popping then would close that
    // page instead of this one.
    if (Router* router = Router::of(this); router && router->currentPage() == this)
        router->pop();
}

} // namespace tallimor

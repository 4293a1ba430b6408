/*
 * Frames a form and decides when it may be saved, left or focused. m_ready is the gate: loading
 * and a failed read clear it, showForm() sets it, and saving, change tracking and leaving all
 * consult it. Either save control leads to saveRequested; passesChecks() and saveWith() serve the
 * screen's answer to it, and a finished write marks the form saved before closing the page.
 */
#include "features/common/editor_screen.h"

#include "navigation/router.h"
#include "features/common/action_runner.h"
#include "features/common/async_view.h"
#include "features/common/detail_parts.h"
#include "features/common/unsaved_changes.h"
#include "widgets/app_bar.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/form_field.h"
#include "widgets/form_footer.h"
#include "widgets/form_order.h"
#include "widgets/enter_key.h"
#include "widgets/unhandled_error.h"
#include "widgets/wheel_guard.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {

EditorScreen::EditorScreen(ProviderContainer& container, const QString& title, const QString& saveLabel,
                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_appBar(new AppBar(title))
    , m_footer(new FormFooter(saveLabel))
    , m_saveAction(new QPushButton(QStringLiteral("Save")))
    , m_runner(new ActionRunner(this, container))
{
    // The order matters from here: makeScrollingColumn() fills in `column`, the body wraps
    // m_scroll, and the change tracker needs the scroll area's widget.
    QVBoxLayout* column = nullptr;
    m_scroll = makeScrollingColumn(&column);
    m_body = new AsyncView(m_scroll);
    m_form = new QVBoxLayout;
    m_form->setSpacing(4);
    column->addLayout(m_form);
    // The stretch sits after m_form, so fields added later still gather at the top of a tall page.
    column->addStretch();
    m_changes = new UnsavedChanges(m_scroll->widget());
    m_footer->button()->setObjectName(QStringLiteral("saveButton"));

    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAction->setProperty("variant", QStringLiteral("text"));
    m_saveAction->setCursor(Qt::PointingHandCursor);
    // Off the Tab chain: a key typed before the owner reaches a field must not save. Tab
    // reaches the footer's save button instead.
    m_saveAction->setFocusPolicy(Qt::NoFocus);
    m_appBar->addActionWidget(m_saveAction);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addWidget(m_body, 1);
    page->addWidget(m_footer);

    m_runner->setControls({m_footer->button(), m_saveAction});
    // One gate for both controls: a click or a footer submission that arrives while no form is
    // ready emits nothing.
    const auto save = [this] {
        if (m_ready)
            Q_EMIT saveRequested();
    };
    connect(m_saveAction, &QPushButton::clicked, this, save);
    connect(m_footer, &FormFooter::submitted, this, save);
    setDefaultButton(this, m_footer->button());
    showLoading(); // until the screen shows its form or loads its record
}

BusyButton* EditorScreen::saveButton() const
{
    return m_footer->button();
}

bool EditorScreen::hasChanges() const
{
    // Fields filled by a load differ from the old baseline until showForm() takes a new one, so a
    // form that is not ready reports no changes.
    return m_ready && m_changes->hasChanges();
}

void EditorScreen::requestLeave(std::function<void()> leave)
{
    // While loading, or after a failed read, there are no edits to lose, so no question is asked.
    if (!m_ready) {
        leave();
        return;
    }
    m_changes->requestLeave(std::move(leave));
}

bool EditorScreen::passesChecks()
{
    return !focusFirstError(formFieldsOf(m_form));
}

void EditorScreen::saveWith(const std::function<QFuture<void>()>& write)
{
    if (!m_ready)
        return;
    m_runner->runVoid(write, [this] {
        // Marked first, so that going back finds no changes to ask about.
        m_changes->markSaved();
        close();
    });
}

void EditorScreen::showLoading()
{
    m_ready = false;
    setSaveOffered(false);
    m_body->showLoading();
}

void EditorScreen::showForm()
{
    m_ready = true;
    setSaveOffered(true);
    m_body->showContent();
    // The baseline is taken after the fields are filled: a name loaded as "Oak" is unchanged, and
    // typing "Oaks" makes it a change. Calling showForm() again over unsaved edits would count
    // them as saved.
    m_changes->markSaved();
    // This and the Tab chain work on the fields present now, so those must be in place before
    // showForm() is called.
    takeWheelOnlyWithFocusWithin(m_scroll->widget());
    QList<QWidget*> chain = tabChainOf(m_form);
    chain << m_footer->button();
    setTabChain(chain);
    focusFirstField();
}

void EditorScreen::showLoadFailure(const std::exception_ptr& error)
{
    // Also reached when `show` throws halfway through filling the fields; the partly filled form
    // must not be saved.
    m_ready = false;
    setSaveOffered(false);
    QPushButton* retry = makeButton(ButtonKind::Filled, QStringLiteral("Retry"), nullptr, QStringLiteral("refresh"));
    retry->setObjectName(QStringLiteral("retryLoad"));
    connect(retry, &QPushButton::clicked, this, [this] {
        // Empty unless load() was called. It starts with showLoading() itself, so the button needs
        // no other step.
        if (m_reload)
            m_reload();
    });
    m_body->setEmptyState(
        new EmptyState(QStringLiteral("error_outline"), QStringLiteral("Could not open this record"), errorText(error), retry));
    m_body->showEmpty();
}

void EditorScreen::setSaveOffered(bool offered)
{
    m_footer->setVisible(offered);
    m_saveAction->setVisible(offered);
}

void EditorScreen::focusFirstField()
{
    // A new record's editor may call showForm() before it is on screen; the wish is kept for
    // showEvent().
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
            // Asked again because the focus may have been set since this was queued, for example
            // by another queued call; it must not be pulled back to the first field.
            if (m_focusPending)
                focusFirstField();
        }, Qt::QueuedConnection);
    }
}

void EditorScreen::close()
{
    // A write can finish after another page has come to the top, and popping then would remove
    // that page instead.
    if (Router* router = Router::of(this); router && router->currentPage() == this)
        router->pop();
}

} // namespace tallimor

/*
 * Shows one record's page, or in its place an error, a loading state or a not-found message, by
 * the state of the entries in m_needs. Those must be in place before showWhenLoaded, which watches
 * them; each change then runs updateLoaded, which picks the view and calls the render function. A
 * render builds its page either anew, between startPage and showPage, or from parts kept from last
 * time, between startKeptPage and showKeptPage. Either way the focus is carried over and the
 * runner is told the page's controls.
 */
#include "features/kit/detail_screen.h"

#include "navigation/router.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/kit/detail_parts.h"
#include "features/kit/kept_parts.h"
#include "widgets/app_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/empty_state.h"
#include "widgets/kept_focus.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimor {

DetailScreen::DetailScreen(ProviderContainer& container, const QString& title, const QString& notFoundTitle,
                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_appBar(new AppBar(title))
    , m_body(new AsyncView(new QScrollArea, new EmptyState(QStringLiteral("help"), notFoundTitle)))
    , m_runner(new ActionRunner(this, container))
{
    auto* scroll = static_cast<QScrollArea*>(m_body->content());
    scroll->setObjectName(QStringLiteral("detailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_body, 1);
}

void DetailScreen::addEditAction(const QString& objectName, const QString& location)
{
    auto* edit = m_appBar->addIconAction(QStringLiteral("edit"), QStringLiteral("Edit"), objectName);
    connect(edit, &QToolButton::clicked, this, [this, location] { open(location); });
}

void DetailScreen::showWhenLoaded(std::function<void()> render, std::function<bool()> isNotFound)
{
    m_render = std::move(render);
    m_isNotFound = std::move(isNotFound);
    // A watch calls back at once: the page is judged only once every entry is watched.
    m_following = false;
    for (const Need& need : std::as_const(m_needs))
        need.entry->watch(this, [this] { updateLoaded(); });
    m_following = true;
    updateLoaded();
}

void DetailScreen::updateLoaded()
{
    if (!m_following)
        return;
    bool complete = true;
    bool reloadStarted = false;
    QString error;
    // The first error found is the one shown, but the loop runs to the end so that each need's
    // `reloading` is up to date for the next call.
    for (Need& need : m_needs) {
        const Readiness readiness = need.readiness();
        if (error.isEmpty())
            error = readiness.error;
        complete = complete && readiness.hasData;
        const bool reloading = readiness.loading && readiness.hasData;
        // Only the step into reloading counts: the call that first sees an entry with data loading
        // gives true, a second call during the same load gives false.
        reloadStarted = reloadStarted || (reloading && !need.reloading);
        need.reloading = reloading;
    }
    if (!error.isEmpty()) {
        // After an error the next complete state is rendered, even if a reload starts with it.
        m_standing = false;
        m_body->showError(error);
        return;
    }
    // An entry that starts reloading keeps the data the page was rendered from: what stands
    // is still right, and rendering it again would only cost the owner time.
    if (m_standing && complete && reloadStarted)
        return;
    m_standing = complete;
    if (!complete) {
        m_body->showLoading();
    } else if (m_isNotFound && m_isNotFound()) {
        m_body->showEmpty();
    } else {
        if (m_render)
            m_render();
        m_body->showContent();
        Q_EMIT rendered();
    }
}

QVBoxLayout* DetailScreen::startPage()
{
    delete m_pending;
    QVBoxLayout* column = nullptr;
    m_pending = makeScrollingColumn(&column);
    return column;
}

void DetailScreen::showPage(const QList<QWidget*>& controls)
{
    if (!m_pending)
        return;
    auto* scroll = static_cast<QScrollArea*>(m_body->content());
    // Read now, since setWidget below deletes the old page; a shorter new page holds the value to
    // its own range.
    const int kept = scroll->verticalScrollBar()->value();
    // The focus stays with the control it was on, a dialog's opener included.
    const FocusPlace focus = focusPlaceIn(scroll->widget());
    // The page is taken out first; deleting the scroll area it was built in would delete it too.
    scroll->setWidget(m_pending->takeWidget());
    delete m_pending;
    m_pending = nullptr;
    scroll->verticalScrollBar()->setValue(kept);
    restoreFocusPlace(scroll->widget(), focus);
    m_runner->setControls(controls);
}

KeptParts& DetailScreen::startKeptPage()
{
    auto* scroll = static_cast<QScrollArea*>(m_body->content());
    if (!m_kept) {
        QVBoxLayout* column = nullptr;
        QScrollArea* made = makeScrollingColumn(&column);
        column->addStretch();
        scroll->setWidget(made->takeWidget());
        delete made;
        m_kept = KeptParts::of(column->parentWidget());
    }
    const FocusPlace focus = focusPlaceIn(scroll->widget());
    // A negative index stands for no focus on this page, and showKeptPage then leaves the focus
    // alone.
    m_focused = focus.index >= 0 ? QApplication::focusWidget() : nullptr;
    m_focusName = focus.name;
    m_focusIndex = focus.index;
    m_kept->begin();
    return *m_kept;
}

void DetailScreen::showKeptPage(const QList<QWidget*>& controls)
{
    m_kept->end();
    // A part built anew gives the focus to its counterpart (the button a dialog was opened from).
    if (m_focusIndex >= 0 && !m_focused)
        restoreFocusPlace(static_cast<QScrollArea*>(m_body->content())->widget(), {m_focusName, m_focusIndex});
    m_focusIndex = -1;
    m_runner->setControls(controls);
}

QPushButton* DetailScreen::deletePart(KeptParts& page, const QString& label, const QString& objectName,
                                      std::function<void()> onClick)
{
    // The maker refers to this call's arguments and moves `onClick` away, so it can run only
    // during part(), and once. When it is not run, the new `onClick` goes unused.
    return page.part<QPushButton>(
        objectName,
        [this, &label, &objectName, &onClick] {
            QPushButton* button = makeDeleteButton(label);
            button->setObjectName(objectName);
            connect(button, &QPushButton::clicked, this, std::move(onClick));
            return button;
        },
        0, Qt::AlignLeft);
}

void DetailScreen::open(const QString& location)
{
    if (Router* router = Router::of(this))
        router->push(location);
}

void DetailScreen::confirmAndRun(const ConfirmedAction& words, std::function<QFuture<void>()> action,
                                 std::function<bool()> allowed)
{
    // The answer may come later, so what it needs is copied, and the page is held by a pointer
    // that turns null if it is destroyed.
    confirmDialog(this, words.title, words.message, words.confirmLabel, words.destructive,
                  [self = QPointer<DetailScreen>(this), allowed = std::move(allowed), action = std::move(action),
                   closes = words.closesPage, done = words.doneMessage](bool confirmed) {
                      // `allowed` is asked at the answer, not when the dialog opens, since things
                      // may change meanwhile; an empty one permits.
                      if (!self || !confirmed || (allowed && !allowed()))
                          return;
                      self->m_runner->runVoid(action, [self, closes, done] {
                          // The page is checked again, as it may go while the action runs. The
                          // message comes before closing, while there is still a page to show it
                          // over.
                          if (self && !done.isEmpty())
                              showSnack(self, done);
                          if (self && closes)
                              self->closePage();
                      });
                  });
}

void DetailScreen::closePage()
{
    if (Router* router = Router::of(this))
        router->closePage(this);
}

} // namespace tallimor

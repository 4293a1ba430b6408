/*
 * Lays out a record's page and swaps in a rebuilt one without losing the reader's place. A new
 * page grows off screen in m_pending, between startPage() and showPage(), and then its content
 * widget moves into the scroll area that stays in the body. Opening and leaving pages go through
 * the Router found from this widget, while deletion is confirmed first and then run by the
 * ActionRunner.
 */
#include "features/common/detail_screen.h"

#include "app/router.h"
#include "features/common/action_runner.h"
#include "features/common/async_view.h"
#include "features/common/detail_parts.h"
#include "widgets/app_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/empty_state.h"

#include <QPointer>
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
    // The cast is unchecked: it relies on the body's content being the QScrollArea made in the
    // initialiser list.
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

QVBoxLayout* DetailScreen::startPage()
{
    // A page started but never shown is dropped here, so a column from an earlier startPage() must
    // not be used after this call.
    delete m_pending;
    QVBoxLayout* column = nullptr;
    m_pending = makeScrollingColumn(&column);
    return column;
}

void DetailScreen::showPage(const QList<QWidget*>& controls)
{
    // Each showPage() needs its own startPage(): a second call in a row changes neither the page
    // nor the controls.
    if (!m_pending)
        return;
    auto* scroll = static_cast<QScrollArea*>(m_body->content());
    // Read before the swap, because setWidget() deletes the old page and the scroll range changes
    // with it.
    const int kept = scroll->verticalScrollBar()->value();
    // takeWidget() gives up ownership and setWidget() takes it, so deleting m_pending below leaves
    // the new page alive.
    scroll->setWidget(m_pending->takeWidget());
    delete m_pending;
    m_pending = nullptr;
    // The scroll bar clamps to its current range: a kept 400 against a maximum of 250 becomes 250.
    scroll->verticalScrollBar()->setValue(kept);
    m_runner->setControls(controls);
}

void DetailScreen::open(const QString& location)
{
    if (Router* router = Router::of(this))
        router->push(location);
}

void DetailScreen::confirmDelete(const QString& title, const QString& message, std::function<bool()> allowed,
                                 std::function<QFuture<void>()> remove)
{
    confirmDialog(this, title, message, QStringLiteral("Delete"), true,
                  [self = QPointer<DetailScreen>(this), allowed = std::move(allowed),
                   remove = std::move(remove)](bool confirmed) {
                      // `allowed` is asked at the moment of the answer, not when the dialog opens,
                      // so it judges the state as it is then. An empty function counts as consent.
                      if (!self || !confirmed || (allowed && !allowed()))
                          return;
                      self->m_runner->runVoid(remove, [self] {
                          if (Router* router = Router::of(self))
                              router->pop();
                      });
                  });
}

} // namespace tallimor

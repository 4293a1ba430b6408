/*
 * Shows one of four faces in a stack and switches between them as the followed source changes.
 * Each switch goes through show(Face), which records the face and raises its widget, so m_face and
 * the visible page change together. A view follows one source at a time, since both follow
 * overloads call stopFollowing first. A model's signals all lead to showModelState, which reads
 * the model's state afresh.
 */
#include "features/kit/async_view.h"

#include "features/kit/detail_parts.h"
#include "features/kit/paged_list_model.h"
#include "widgets/app_theme.h"
#include "widgets/circular_progress.h"
#include "widgets/empty_state.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {
AsyncView::AsyncView(QWidget* content, EmptyState* empty, QWidget* parent)
    : QStackedWidget(parent), m_error(makeLabel()), m_content(content), m_empty(empty)
{
    setObjectName(QStringLiteral("asyncView"));
    auto* progress = new CircularProgress;
    progress->setObjectName(QStringLiteral("asyncViewProgress"));
    m_loading = makeCentred(progress);
    m_error->setObjectName(QStringLiteral("asyncViewError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(m_error, [label = m_error] { setForeground(label, scheme().error); });

    addWidget(m_loading);
    // The label sits in a centring wrapper, and the wrapper is the page of the stack. That is why
    // show() raises the label's parentWidget().
    addWidget(makeCentred(m_error));
    addWidget(m_content);
    if (m_empty)
        addWidget(m_empty);
    show(Face::Loading);
}

// The label keeps its last text after the face changes, so the text is given out only while the
// error shows.
QString AsyncView::errorText() const { return m_face == Face::Error ? m_error->text() : QString(); }

void AsyncView::setEmptyState(EmptyState* empty)
{
    if (EmptyState* old = swapEmptyState(empty))
        old->deleteLater();
}

EmptyState* AsyncView::swapEmptyState(EmptyState* empty)
{
    EmptyState* old = m_empty;
    // Null here keeps setEmptyState from deleting an empty state that is passed in again while
    // still in use.
    if (old == empty)
        return nullptr;
    const bool shown = m_face == Face::Empty;
    if (old) {
        removeWidget(old);
        old->hide();
        old->setParent(nullptr);
    }
    m_empty = empty;
    if (m_empty)
        addWidget(m_empty);
    // Removing the current page makes the stack move to another, so the Empty face is raised
    // again. Without a new empty state it falls back to the content.
    if (shown)
        show(Face::Empty);
    return old;
}

void AsyncView::showLoading() { show(Face::Loading); }

void AsyncView::showError(const QString& text)
{
    setShownText(m_error, text);
    show(Face::Error);
}

void AsyncView::showEmpty() { show(Face::Empty); }
void AsyncView::showContent() { show(Face::Content); }

void AsyncView::show(Face face)
{
    m_face = face;
    switch (face) {
    case Face::Loading:
        setCurrentWidget(m_loading);
        break;
    case Face::Error:
        setCurrentWidget(m_error->parentWidget());
        break;
    case Face::Empty:
        setCurrentWidget(m_empty ? static_cast<QWidget*>(m_empty) : m_content);
        break;
    case Face::Content:
        setCurrentWidget(m_content);
        break;
    }
}

void AsyncView::stopFollowing()
{
    if (m_followed)
        m_followed->unwatch(this);
    m_followed = nullptr;
    for (const QMetaObject::Connection& connection : std::exchange(m_modelConnections, {}))
        disconnect(connection);
    m_model = nullptr;
}

void AsyncView::follow(PagedListModelBase* model)
{
    stopFollowing();
    m_model = model;
    const auto update = [this] { showModelState(); };
    m_modelConnections = {
        connect(model, &PagedListModelBase::statusChanged, this, update),
        connect(model, &QAbstractItemModel::rowsInserted, this, update),
        connect(model, &QAbstractItemModel::rowsRemoved, this, update),
        connect(model, &QAbstractItemModel::modelReset, this, update),
    };
    // The signals tell only of later changes, so the state the model already has is shown at once.
    showModelState();
}

void AsyncView::showModelState()
{
    if (!m_model)
        return;
    switch (m_model->status()) {
    case PagedListModelBase::Status::Loading:
        showLoading();
        break;
    case PagedListModelBase::Status::Error:
        showError(m_model->errorText());
        break;
    case PagedListModelBase::Status::Ready:
        if (m_model->rowCount() == 0)
            showEmpty();
        else
            showContent();
        break;
    }
}

} // namespace tallimor

/*
 * Assembles a form page from top to bottom: app bar, scrolling form and, once addFooter() is
 * called, a footer. The runner and the change watcher are shared with derived pages through
 * accessors. The footer and the watcher stay null until asked for, and each may be added only
 * once.
 */
#include "features/kit/form_page.h"

#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/kit/detail_parts.h"
#include "features/kit/unsaved_changes.h"
#include "widgets/app_bar.h"
#include "widgets/busy_button.h"
#include "widgets/enter_key.h"
#include "widgets/form_footer.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {

// makeScrollingColumn() writes m_column while m_scroll is initialized. Were m_column declared
// after m_scroll, its own null initializer would run later and wipe that pointer.
FormPage::FormPage(ProviderContainer& container, const QString& title, Body body, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_appBar(new AppBar(title))
    , m_scroll(makeScrollingColumn(&m_column))
    , m_runner(new ActionRunner(this, container))
{
    if (body == Body::Loaded)
        m_body = new AsyncView(m_scroll);
    m_page = new QVBoxLayout(this);
    m_page->setContentsMargins(0, 0, 0, 0);
    m_page->setSpacing(0);
    m_page->addWidget(m_appBar);
    // Only this row has a stretch, so the form takes the spare height and the app bar and footer
    // keep theirs.
    m_page->addWidget(m_body ? static_cast<QWidget*>(m_body) : m_scroll, 1);
}

FormFooter* FormPage::addFooter(const QString& label)
{
    Q_ASSERT(!m_footer);
    m_footer = new FormFooter(label);
    m_page->addWidget(m_footer);
    setSubmitButton(m_footer->button());
    return m_footer;
}

void FormPage::setSubmitButton(QAbstractButton* button)
{
    m_runner->setControls({button});
    setDefaultButton(this, button);
}

UnsavedChanges* FormPage::watchChanges(std::function<QString()> more)
{
    Q_ASSERT(!m_changes);
    m_changes = new UnsavedChanges(m_scroll->widget(), std::move(more));
    return m_changes;
}

void FormPage::requestLeave(std::function<void()> leave)
{
    if (m_changes)
        m_changes->requestLeave(std::move(leave));
    else
        leave();
}

QWidget* formColumn(const QList<QWidget*>& widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

QWidget* formRow(QWidget* left, QWidget* right, int leftStretch, int rightStretch, Qt::Alignment align)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // With stretches 2 and 1 and a width of 312, the gap leaves 300, shared as 200 and 100 where
    // the widgets' size limits allow.
    layout->addWidget(left, leftStretch, align);
    layout->addWidget(right, rightStretch, align);
    return holder;
}

} // namespace tallimor

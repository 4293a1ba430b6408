#include "features/common/editor_screen.h"

#include "app/router.h"
#include "features/common/action_runner.h"
#include "features/common/async_view.h"
#include "features/common/detail_parts.h"
#include "widgets/app_bar.h"
#include "widgets/busy_button.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {

EditorScreen::EditorScreen(ProviderContainer& container, const QString& title, const QString& saveLabel,
                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_appBar(new AppBar(title))
    , m_saveButton(new BusyButton(saveLabel))
    , m_runner(new ActionRunner(this, container))
{
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = makeScrollingColumn(&column);
    m_body = new AsyncView(scroll);
    m_form = new QVBoxLayout;
    m_form->setSpacing(4);
    column->addLayout(m_form);
    column->addSpacing(12);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(m_saveButton);
    column->addStretch();

    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveAction"));
    save->setProperty("variant", QStringLiteral("text"));
    save->setCursor(Qt::PointingHandCursor);
    m_appBar->addActionWidget(save);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addWidget(m_body, 1);

    m_runner->setControls({m_saveButton, save});
    connect(save, &QPushButton::clicked, this, &EditorScreen::saveRequested);
    connect(m_saveButton, &QPushButton::clicked, this, &EditorScreen::saveRequested);
    showForm();
}

void EditorScreen::showLoading() { m_body->showLoading(); }
void EditorScreen::showForm() { m_body->showContent(); }

void EditorScreen::close()
{
    if (Router* router = Router::of(this); router && router->currentPage() == this)
        router->pop();
}

} // namespace tallimor

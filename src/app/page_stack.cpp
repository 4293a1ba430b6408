#include "app/page_stack.h"

namespace tallimor {

PageStack::PageStack(QWidget* parent)
    : QStackedWidget(parent)
{
}

void PageStack::push(QWidget* page, const QString& location)
{
    m_locations.append(location);
    setCurrentIndex(addWidget(page));
}

void PageStack::truncate(int newDepth)
{
    while (depth() > std::max(newDepth, 0)) {
        QWidget* page = top();
        m_locations.removeLast();
        removeWidget(page);
        // Out of the widget tree at once (nobody finds it any more), deleted later.
        page->hide();
        page->setParent(nullptr);
        page->deleteLater();
    }
    if (QWidget* page = top())
        setCurrentWidget(page);
}

} // namespace tallimor

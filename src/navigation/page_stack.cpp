#include "navigation/page_stack.h"

namespace tallimor {

PageStack::PageStack(QWidget* parent)
    : QStackedWidget(parent)
{
}

void PageStack::push(QWidget* page, const QString& location, int returnBranch)
{
    m_locations.append(location);
    m_returnBranches.append(returnBranch);
    setCurrentIndex(addWidget(page));
}

void PageStack::truncate(int newDepth)
{
    while (depth() > std::max(newDepth, 0)) {
        QWidget* page = top();
        m_locations.removeLast();
        m_returnBranches.removeLast();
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

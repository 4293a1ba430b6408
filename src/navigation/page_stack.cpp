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
        // Hidden and deleted later, but left where it is: taking a page out of the tree makes
        // Qt re-resolve the application style sheet for every widget in it (10-20 ms for a
        // form). A leaving page has no router any more (Router::of), so it navigates nowhere.
        page->hide();
        page->setProperty(kLeavingProperty, true);
        page->deleteLater();
    }
    if (QWidget* page = top())
        setCurrentWidget(page);
}

} // namespace tallimor

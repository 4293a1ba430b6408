/*
 * Puts an app bar above a stretch that takes the remaining height, and reads the title back from
 * the bar, so the page keeps no copy of its own.
 */
#include "navigation/placeholder_page.h"

#include "widgets/app_bar.h"

#include <QVBoxLayout>

namespace tallimor {

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_appBar(new AppBar(title, this))
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addStretch();
}

QString PlaceholderPage::title() const { return m_appBar->title(); }

} // namespace tallimor

#pragma once
#include "widgets/nav_destination.h"

#include <QList>
#include <QWidget>

namespace tallimor {

// The narrow-window navigation: the same destinations side by side along the bottom edge.
// Selecting one emits destinationSelected, also when it is the current one.
class BottomNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit BottomNavigationBar(const QList<NavDestination>& destinations, QWidget* parent = nullptr);

    int currentIndex() const { return m_group->currentIndex(); }
    void setCurrentIndex(int index) { m_group->setCurrentIndex(index); }
    NavDestinationButton* destinationButton(int index) const { return m_group->button(index); }
    int count() const { return int(m_group->buttons().size()); }

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavDestinationGroup* m_group;
};

} // namespace tallimor

#pragma once
#include "widgets/nav_destination.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tallimor {

// The wide-window navigation: a header slot at the top (the logo and the settings button),
// then the destinations, labels always shown. Selecting a destination emits
// destinationSelected, also when it is the current one (the shell resets that branch).
class NavigationRail : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRail(const QList<NavDestination>& destinations, QWidget* parent = nullptr);

    // Adds a widget to the header, above the destinations, centred.
    void addHeaderWidget(QWidget* widget);
    int currentIndex() const { return m_group->currentIndex(); }
    void setCurrentIndex(int index) { m_group->setCurrentIndex(index); }
    NavDestinationButton* destinationButton(int index) const { return m_group->button(index); }
    int count() const { return int(m_group->buttons().size()); }

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_header;
    NavDestinationGroup* m_group;
};

} // namespace tallimor

#pragma once
#include <QAbstractButton>
#include <QList>
#include <QString>

namespace tallimor {

// One destination of the navigation rail and bottom bar. The icon font has only filled
// glyphs for most names; where an outlined twin exists, `icon` names it and `selectedIcon`
// the filled one; the selected state also shows the indicator pill.
struct NavDestination {
    NavDestination(const QString& label, const QString& icon, const QString& selectedIcon = {})
        : label(label), icon(icon), selectedIcon(selectedIcon)
    {
    }

    QString label;
    QString icon;
    QString selectedIcon; // empty: the same as icon
};

// A destination drawn the Material way: the icon in a pill-shaped indicator (filled with the
// secondary container colour when selected) and the label always shown below it.
class NavDestinationButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Placement { Rail, Bar };

    NavDestinationButton(const NavDestination& destination, Placement placement, QWidget* parent = nullptr);

    const NavDestination& destination() const { return m_destination; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF indicatorRect() const;

    NavDestination m_destination;
    Placement m_placement;
    bool m_selected = false;
    bool m_keyboardFocus = false; // the focus layer shows only for keyboard focus
    bool m_hovered = false;
};

// The destination buttons of one navigation widget, and which of them is selected.
// Clicking one selects it and emits destinationSelected, also when it already was.
class NavDestinationGroup : public QObject {
    Q_OBJECT
public:
    NavDestinationGroup(const QList<NavDestination>& destinations, NavDestinationButton::Placement placement,
                        const QString& objectNamePrefix, QWidget* owner);

    const QList<NavDestinationButton*>& buttons() const { return m_buttons; }
    NavDestinationButton* button(int index) const;
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

Q_SIGNALS:
    void destinationSelected(int index);

private:
    QList<NavDestinationButton*> m_buttons;
    int m_current = -1;
};

} // namespace tallimor

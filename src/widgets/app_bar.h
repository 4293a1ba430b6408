#pragma once
#include <QWidget>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace tallimor {

class ElidedLabel;

// The top bar of a screen: an optional back button, an optional leading widget, the title
// left-aligned and shortened with an ellipsis when space runs out, and actions at the right.
class AppBar : public QWidget {
    Q_OBJECT
public:
    explicit AppBar(const QString& title = {}, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // The back button ("appBarBack") emits backRequested.
    void setBackVisible(bool visible);
    QToolButton* backButton() const { return m_back; }
    // A widget before the title (the dashboard's logo).
    void setLeading(QWidget* widget);
    // Adds an action: at the right end, or at position `at` among the actions (0: first).
    void addActionWidget(QWidget* widget, int at = -1);
    QToolButton* addIconAction(const QString& iconName, const QString& toolTip, const QString& objectName,
                               int at = -1);
    // Adds an entry to the overflow menu, a "More" button ("appBarMore") that stays the last
    // action and appears with the first entry.
    QAction* addMenuAction(const QString& text, const QString& objectName);
    // Null until the first menu entry.
    QMenu* overflowMenu() const { return m_menu; }

Q_SIGNALS:
    void backRequested();

private:
    QHBoxLayout* m_row;
    QToolButton* m_back;
    ElidedLabel* m_title;
    QWidget* m_leading = nullptr;
    QToolButton* m_more = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace tallimor

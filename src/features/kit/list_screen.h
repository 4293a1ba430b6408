#pragma once
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QTabBar;
class QVBoxLayout;

namespace tallimor {

class AppBar;
class AsyncView;
class EmptyState;
class FloatingActionButton;
class PagedListModelBase;
class TileListView;

// The frame of a list destination: the app bar, tabs (each its own query) and a search
// field when the screen has them, room for filters, the rows (card tiles in a virtualised
// list, with the four faces of an AsyncView, and a failed later page with "Retry" at the
// end) and an extended floating button. Screens derive from it and give it their model.
class ListScreen : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        // Empty: the list has no search field.
        QString searchHint;
        QString buttonIcon;
        // Empty: the list has no floating button.
        QString buttonLabel;
        // The tab labels; none: no tabs.
        QStringList tabs = {};
    };

    ListScreen(const Texts& texts, EmptyState* empty, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    // The search field, or null when the list has none.
    QLineEdit* searchField() const { return m_search; }
    // The search typed (trimming is the repository's business); none while the field is
    // empty or the list has none.
    std::optional<QString> search() const;
    // The tabs, or null when the list has none; currentTab() is then 0.
    QTabBar* tabBar() const { return m_tabs; }
    int currentTab() const;
    QListView* listView() const;
    AsyncView* body() const { return m_body; }
    // Null when the texts name no button.
    FloatingActionButton* floatingButton() const { return m_button; }
    // The row at the list's end saying a later page could not be read, with "Retry".
    QWidget* pageFailure() const { return m_pageFailure; }

Q_SIGNALS:
    // Every change of the search text, as typed.
    void searchTextChanged(const QString& text);
    void tabChanged(int index);
    // A row was clicked, or Enter pressed on it: its record id.
    void rowActivated(const QString& id);
    // The action button of a row's tile ("Return") was clicked: the row's record id.
    void rowActionClicked(const QString& id);
    void floatingButtonClicked();

protected:
    // Places a widget (filter chips) between the search field and the rows.
    void addHeaderWidget(QWidget* widget);
    // Once, for a list with tabs: one empty face per tab, in the order of the tab labels,
    // each shown while its tab is; the one given at construction goes.
    void setTabEmptyStates(const QList<EmptyState*>& perTab);
    void setModel(PagedListModelBase* model);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _showPageFailure();
    // The room kept under the last tile, so the floating button covers none.
    int _buttonRoom() const;
    void _showTabEmptyState();

    AppBar* m_appBar;
    QTabBar* m_tabs = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_header;
    TileListView* m_list;
    QWidget* m_pageFailure;
    AsyncView* m_body;
    FloatingActionButton* m_button = nullptr;
    PagedListModelBase* m_model = nullptr;
    QList<QPointer<EmptyState>> m_tabEmpty;
};

// A search field with a search icon and `hint`.
QLineEdit* makeSearchField(const QString& hint, QWidget* parent = nullptr);

} // namespace tallimor

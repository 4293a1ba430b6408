#pragma once
#include <QWidget>

class QLineEdit;
class QListView;
class QVBoxLayout;

namespace tallimor {

class AppBar;
class AsyncView;
class EmptyState;
class FloatingActionButton;
class PagedListModelBase;
class TileListView;

// The frame of a list destination: the app bar, a search field, room for filters, the
// rows (card tiles in a virtualised list, with the four faces of an AsyncView) and an
// extended floating button. Screens derive from it and give it their model.
class ListScreen : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString searchHint;
        QString buttonIcon;
        QString buttonLabel;
    };

    ListScreen(const Texts& texts, EmptyState* empty, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    QLineEdit* searchField() const { return m_search; }
    QListView* listView() const;
    AsyncView* body() const { return m_body; }
    FloatingActionButton* floatingButton() const { return m_button; }

Q_SIGNALS:
    // Every change of the search text, as typed.
    void searchTextChanged(const QString& text);
    // A row was clicked, or Enter pressed on it: its record id.
    void rowActivated(const QString& id);
    void floatingButtonClicked();

protected:
    // Places a widget (filter chips) between the search field and the rows.
    void addHeaderWidget(QWidget* widget);
    void setModel(PagedListModelBase* model);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppBar* m_appBar;
    QLineEdit* m_search;
    QVBoxLayout* m_header;
    TileListView* m_list;
    AsyncView* m_body;
    FloatingActionButton* m_button;
};

// A search field with a search icon and `hint`.
QLineEdit* makeSearchField(const QString& hint, QWidget* parent = nullptr);

} // namespace tallimor

#pragma once
#include <QFuture>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace tallimor {

class ActionRunner;
class AppBar;
class AsyncView;
class ProviderContainer;

// The frame of a record's page: the app bar with its edit action, and a scrolling column
// of sections inside an AsyncView whose empty face says the record is not found. A page
// is built anew whenever its data changes: startPage() gives an empty column, showPage()
// puts it in place of the one on screen where the reader had scrolled to.
class DetailScreen : public QWidget {
    Q_OBJECT
public:
    DetailScreen(ProviderContainer& container, const QString& title, const QString& notFoundTitle,
                 QWidget* parent = nullptr);

    AsyncView* body() const { return m_body; }

protected:
    ProviderContainer& container() const { return m_container; }
    ActionRunner* runner() const { return m_runner; }
    AppBar* appBar() const { return m_appBar; }

    // The pencil of the app bar, pushing `location`.
    void addEditAction(const QString& objectName, const QString& location);
    QVBoxLayout* startPage();
    // `controls` wait while an action of the page runs.
    void showPage(const QList<QWidget*>& controls);
    // Pushes `location` when this page is shown.
    void open(const QString& location);
    // Asks with a destructive confirmDialog; when confirmed and `allowed` (if given) agrees,
    // runs `remove` and goes back.
    void confirmDelete(const QString& title, const QString& message, std::function<bool()> allowed,
                       std::function<QFuture<void>()> remove);

private:
    ProviderContainer& m_container;
    AppBar* m_appBar;
    AsyncView* m_body;
    ActionRunner* m_runner;
    QScrollArea* m_pending = nullptr;
};

} // namespace tallimor

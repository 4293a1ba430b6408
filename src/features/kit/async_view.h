#pragma once
#include "providers/async_provider.h"

#include <QPointer>
#include <QStackedWidget>
#include <functional>

class QLabel;

namespace tallimor {

class EmptyState;
class PagedListModelBase;

// One place for the four faces of data that arrives later: a centred progress indicator
// while loading, the error's text centred, an empty state, and the content. It follows a
// provider entry (and the next one when the screen's key changes) or a paged list model.
class AsyncView : public QStackedWidget {
    Q_OBJECT
public:
    enum class Face { Loading, Error, Empty, Content };

    // Takes ownership of `content` and `empty` (which may be null: then empty data shows the
    // content).
    AsyncView(QWidget* content, EmptyState* empty = nullptr, QWidget* parent = nullptr);

    Face face() const { return m_face; }
    QString errorText() const;
    QWidget* content() const { return m_content; }
    EmptyState* emptyState() const { return m_empty; }
    // Swaps the empty state (e.g. "Item not found" after a deletion); the old one is deleted.
    void setEmptyState(EmptyState* empty);
    // The same, but the old one is handed back, hidden and unparented: the caller's again.
    EmptyState* swapEmptyState(EmptyState* empty);

    void showLoading();
    void showError(const QString& text);
    void showEmpty();
    void showContent();

    // Follows `entry` from now on, ending the watch of any earlier one. `render` runs with
    // the data when it is not empty by `isEmpty` (which may be left out). While an entry
    // reloads, the data it had stays on screen.
    template <typename T>
    void follow(AsyncProvider<T>* entry, std::function<void(const T&)> render,
                std::function<bool(const T&)> isEmpty = {})
    {
        stopFollowing();
        m_followed = entry;
        entry->watch(this, [this, entry, render = std::move(render), isEmpty = std::move(isEmpty)] {
            const AsyncValue<T>& state = entry->state();
            if (const T* data = state.data()) {
                if (isEmpty && isEmpty(*data)) {
                    showEmpty();
                } else {
                    render(*data);
                    showContent();
                }
            } else if (state.hasError()) {
                showError(state.error());
            } else {
                showLoading();
            }
        });
    }

    // Follows a paged model: loading until its first page, its error, empty when it holds no
    // rows, else the content.
    void follow(PagedListModelBase* model);

private:
    void stopFollowing();
    void show(Face face);
    void showModelState();

    QWidget* m_loading;
    QLabel* m_error;
    QWidget* m_content;
    EmptyState* m_empty;
    Face m_face = Face::Loading;
    QPointer<Watchable> m_followed;
    QPointer<PagedListModelBase> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace tallimor

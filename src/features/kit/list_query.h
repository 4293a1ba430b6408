#pragma once
#include "core/clock.h"
#include "features/kit/list_screen.h"
#include "features/kit/paged_list_model.h"

#include <QDate>
#include <optional>

namespace tallimor {

// What a list's query reads with besides its page: the search typed (none while the field
// is empty or the list has none) and the day it runs on, taken on the database thread when
// the read runs, so a list left open past midnight reads its next refresh for the new day.
struct ListQuery {
    std::optional<QString> search;
    QDate today;
};

template <typename T>
using QueryReader = std::function<QList<T>(const ListQuery& query, const std::optional<PageCursor>& after, int limit)>;

// Gives `model` the query of the screen's current tab (one reader per tab, in the order of
// its labels; one reader for a list without tabs) with its search, and starts it over from
// its first page whenever the tab or the search changes. Returns the call that starts it
// over, for screens with filters of their own.
template <typename T>
std::function<void()> bindQueries(ListScreen* screen, PagedListModel<T>* model, QList<QueryReader<T>> tabReaders)
{
    Q_ASSERT(!tabReaders.isEmpty());
    const auto requery = [screen, model, tabReaders = std::move(tabReaders)] {
        model->setReader([reader = tabReaders.value(screen->currentTab(), tabReaders.first()),
                          search = screen->search()](const std::optional<PageCursor>& after, int limit) {
            return reader(ListQuery{search, Clock::now().date()}, after, limit);
        });
    };
    QObject::connect(screen, &ListScreen::searchTextChanged, model, requery);
    QObject::connect(screen, &ListScreen::tabChanged, model, requery);
    requery();
    return requery;
}

} // namespace tallimor

/*
 * Runs two tabs of different records through one paged model by wrapping each record in a variant.
 * The model calls a query for the tab to get a page, then the free functions here to derive a
 * row's cursor and tile. They look at the type held in the row, not at the tab, and so does
 * opening a row.
 */
#include "features/sales/sale_list_screen.h"

#include "data/repositories/inventory_repository.h"
#include "data/repositories/sale_repository.h"
#include "features/kit/list_query.h"
#include "features/kit/paged_list_model.h"
#include "features/kit/route_parameters.h"
#include "features/sales/sale_tiles.h"
#include "navigation/router.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/empty_state.h"

namespace tallimor {
namespace {

// A cursor is handed back as `after` to the query that produced the row, so it must come from the
// same repository as the row.
PageCursor cursorOf(const SaleListRow& row)
{
    if (const auto* item = std::get_if<InventoryItem>(&row))
        return InventoryRepository::cursorOf(*item);
    return SaleRepository::cursorOf(std::get<SaleListEntry>(row));
}

// The variant has just two alternatives, so once the item is ruled out std::get cannot throw. A
// third row type would need its own branch here, in cursorOf and in _open.
CardTile tileOf(const SaleListRow& row)
{
    if (const auto* item = std::get_if<InventoryItem>(&row))
        return forSaleTile(*item);
    return completedSaleTile(std::get<SaleListEntry>(row));
}

template <typename T>
QList<SaleListRow> rowsOf(const QList<T>& records)
{
    QList<SaleListRow> rows;
    rows.reserve(records.size());
    for (const T& record : records)
        rows.append(record);
    return rows;
}

} // namespace

SaleListScreen::SaleListScreen(ProviderContainer& container, QWidget* parent)
    : ListScreen({QStringLiteral("Sales"), QString(), QStringLiteral("point_of_sale"), QStringLiteral("Record sale"),
                  {QStringLiteral("For sale"), QStringLiteral("Completed")}},
                 nullptr, parent)
{
    setObjectName(QStringLiteral("saleListScreen"));
    // Empty states, tab titles and the queries below are matched by position: items for sale
    // first, completed sales second. Reordering one list means reordering the others and the Tab
    // enum.
    setTabEmptyStates({new EmptyState(QStringLiteral("sell"), QStringLiteral("Nothing listed for sale"),
                                      QStringLiteral("Set an item's status to \"For sale\" to list it here.")),
                       new EmptyState(QStringLiteral("receipt_long"), QStringLiteral("No sales yet"))});
    Providers& providers = container.providers();
    m_model = new PagedListModel<SaleListRow>(providers.appDatabase(), &providers.refreshTickProvider, &cursorOf,
                                              &tileOf, this);
    setModel(m_model);
    connect(this, &ListScreen::rowActivated, this, &SaleListScreen::_open);
    connect(this, &ListScreen::floatingButtonClicked, this, [this] {
        if (Router* router = Router::of(this))
            router->push(QStringLiteral("/sales/new"));
    });
    const auto inventory = providers.inventoryRepoProvider.get();
    const auto sales = providers.saleRepoProvider.get();
    // Neither query reads its ListQuery, as these tabs offer no filter; the item tab's only
    // condition is the fixed forSale status.
    bindQueries<SaleListRow>(
        this, m_model,
        {[inventory](const ListQuery&, const std::optional<PageCursor>& after, int limit) {
             return rowsOf(inventory->page({std::nullopt, ItemStatus::forSale}, after, limit));
         },
         [sales](const ListQuery&, const std::optional<PageCursor>& after, int limit) {
             return rowsOf(sales->page(after, limit));
         }});
}

void SaleListScreen::_open(const QString& id)
{
    // A negative row means the model no longer holds this id, for instance after a refresh; the
    // click is then ignored.
    Router* router = Router::of(this);
    const int row = m_model->rowOf(id);
    if (!router || row < 0)
        return;
    // The id alone does not tell an item from a sale, so the record decides: an item opens under
    // /inventory/, a sale under /sales/.
    const bool item = std::holds_alternative<InventoryItem>(m_model->recordAt(row));
    router->push(locationOf(item ? QStringLiteral("/inventory/") : QStringLiteral("/sales/"), id));
}

} // namespace tallimor

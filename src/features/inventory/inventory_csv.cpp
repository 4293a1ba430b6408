/*
 * Builds the inventory's CSV menu and the exports behind it. An export is a file name and a job in
 * two steps: the database step reads the whole matching list, and the function it returns turns
 * those rows into CSV without needing the repository again.
 */
#include "features/inventory/inventory_csv.h"

#include "data/repositories/inventory_repository.h"
#include "documents/spreadsheet_export.h"
#include "features/kit/csv_transfer.h"

namespace tallimor {
namespace {

CsvExport itemsExport(const InventoryFilter& filter)
{
    QStringList narrowedBy;
    if (filter.status)
        narrowedBy << label(*filter.status);
    if (filter.search)
        narrowedBy << *filter.search;
    return {csvFileName(QStringLiteral("inventory"), narrowedBy), [filter](Providers& providers) {
                return providers.onDatabase(providers.inventoryRepoProvider, [filter](InventoryRepository& repo) {
                    return std::function<QByteArray()>(
                        [items = repo.all(filter.search, filter.status)] { return spreadsheet::inventoryCsv(items); });
                });
            }};
}

} // namespace

void addInventoryCsvMenu(AppBar* bar, ProviderContainer& container, std::function<InventoryFilter()> shown)
{
    // The first export asks `shown` for the filter when it is wanted, so it follows the list;
    // `itemsExport({})` has neither search nor status and covers every item.
    addCsvMenu(bar, container, [shown] { return itemsExport(shown()); }, itemsExport({}),
               makeCsvImporter(QStringLiteral("Import items"), QStringLiteral("item"), QStringLiteral("items"),
                               spreadsheet::itemImport(), &Providers::inventoryRepoProvider));
}

} // namespace tallimor

/*
 * Adds the CSV export and import of inventory items to an app bar, by describing both to the
 * shared CSV menu.
 */
#include "features/inventory/inventory_csv.h"

#include "data/repositories/inventory_repository.h"
#include "documents/spreadsheet_export.h"
#include "features/common/csv_transfer.h"

namespace tallimor {

void addInventoryCsvMenu(AppBar* bar, ProviderContainer& container)
{
    const CsvExport items{QStringLiteral("inventory.csv"), [](Providers& providers) {
                              // The items are read inside onDatabase, but the CSV is written only
                              // when the returned function is called. That function owns its list
                              // and needs no repository by then.
                              return providers.onDatabase(providers.inventoryRepoProvider, [](InventoryRepository& repo) {
                                  return std::function<QByteArray()>(
                                      [items = repo.all()] { return spreadsheet::inventoryCsv(items); });
                              });
                          }};
    addCsvMenu(bar, container, items,
               makeCsvImporter(QStringLiteral("Import items"), QStringLiteral("item"), QStringLiteral("items"),
                               spreadsheet::itemImport(), &Providers::inventoryRepoProvider));
}

} // namespace tallimor

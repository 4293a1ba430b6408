/*
 * Builds the customer list's CSV menu from two exports and an importer. The first export asks
 * `shown` for the search each time its function is called; the second is fixed to no search.
 */
#include "features/customers/customer_csv.h"

#include "data/repositories/customer_repository.h"
#include "documents/spreadsheet_export.h"
#include "features/kit/csv_transfer.h"

namespace tallimor {
namespace {

CsvExport customersExport(const std::optional<QString>& search)
{
    return {csvFileName(QStringLiteral("customers"), search ? QStringList{*search} : QStringList{}),
            [search](Providers& providers) {
                // The database callback only reads the customers. The function it returns holds
                // that list and makes the CSV text when called, so it needs `repo` no more.
                return providers.onDatabase(providers.customerRepoProvider, [search](CustomerRepository& repo) {
                    return std::function<QByteArray()>(
                        [customers = repo.all(search)] { return spreadsheet::customersCsv(customers); });
                });
            }};
}

} // namespace

void addCustomerCsvMenu(AppBar* bar, ProviderContainer& container, std::function<std::optional<QString>()> shown)
{
    addCsvMenu(bar, container, [shown] { return customersExport(shown()); }, customersExport(std::nullopt),
               makeCsvImporter(QStringLiteral("Import customers"), QStringLiteral("customer"),
                               QStringLiteral("customers"), spreadsheet::customerImport(),
                               &Providers::customerRepoProvider));
}

} // namespace tallimor

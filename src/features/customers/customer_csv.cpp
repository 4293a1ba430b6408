/*
 * Gives the customer list's bar its CSV menu, pairing an export of the customers with an importer
 * bound to the same repository provider.
 */
#include "features/customers/customer_csv.h"

#include "data/repositories/customer_repository.h"
#include "documents/spreadsheet_export.h"
#include "features/common/csv_transfer.h"

namespace tallimor {

void addCustomerCsvMenu(AppBar* bar, ProviderContainer& container)
{
    // The customers are read inside onDatabase, but the CSV is built only when the returned
    // function is called. That function holds its own list, so it no longer needs the repository.
    const CsvExport customers{QStringLiteral("customers.csv"), [](Providers& providers) {
                                  return providers.onDatabase(providers.customerRepoProvider, [](CustomerRepository& repo) {
                                      return std::function<QByteArray()>(
                                          [customers = repo.all()] { return spreadsheet::customersCsv(customers); });
                                  });
                              }};
    addCsvMenu(bar, container, customers,
               makeCsvImporter(QStringLiteral("Import customers"), QStringLiteral("customer"),
                               QStringLiteral("customers"), spreadsheet::customerImport(),
                               &Providers::customerRepoProvider));
}

} // namespace tallimor

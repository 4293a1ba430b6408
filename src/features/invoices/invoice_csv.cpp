/*
 * Adds the export to the app bar's menu: a database task reads the invoices and customer names,
 * then returns a function that formats them as CSV from its own copies.
 */
#include "features/invoices/invoice_csv.h"

#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "documents/spreadsheet_export.h"
#include "features/common/csv_transfer.h"

namespace tallimor {

void addInvoiceCsvMenu(AppBar* bar, ProviderContainer& container)
{
    const CsvExport invoices{
        QStringLiteral("invoices.csv"), [](Providers& providers) {
            // One task on the database thread: the invoices and the names of their customers.
            return providers.appDatabase().run([billing = providers.billingRepoProvider.get(),
                                                customers = providers.customerRepoProvider.get()](AppDatabase&) {
                QHash<QString, QString> names;
                for (const Customer& customer : customers->all())
                    names.insert(customer.id, customer.name);
                // billing->all() runs while the capture is made, so still inside the task; the
                // returned function holds values only and needs no repository when called.
                return std::function<QByteArray()>([invoices = billing->all(), names] {
                    return spreadsheet::invoicesCsv(invoices, names);
                });
            });
        }};
    addCsvMenu(bar, container, invoices);
}

} // namespace tallimor

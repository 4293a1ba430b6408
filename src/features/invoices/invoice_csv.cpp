#include "features/invoices/invoice_csv.h"

#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "documents/spreadsheet_export.h"
#include "features/kit/csv_transfer.h"

namespace tallimor {
namespace {

CsvExport invoicesExport(const std::optional<InvoiceStatus>& status)
{
    return {csvFileName(QStringLiteral("invoices"), status ? QStringList{label(*status)} : QStringList{}),
            [status](Providers& providers) {
                // One task on the database thread: the invoices and the names of their customers.
                return providers.appDatabase().run([billing = providers.billingRepoProvider.get(),
                                                    customers = providers.customerRepoProvider.get(), status](AppDatabase&) {
                    QHash<QString, QString> names;
                    for (const Customer& customer : customers->all())
                        names.insert(customer.id, customer.name);
                    // The chip lists by the derived status, as the list does, not the stored one.
                    QList<Invoice> invoices = billing->all();
                    if (status)
                        invoices.removeIf([&status](const Invoice& invoice) { return invoice.deriveStatus() != *status; });
                    return std::function<QByteArray()>(
                        [invoices, names] { return spreadsheet::invoicesCsv(invoices, names); });
                });
            }};
}

} // namespace

void addInvoiceCsvMenu(AppBar* bar, ProviderContainer& container, std::function<std::optional<InvoiceStatus>()> shown)
{
    addCsvMenu(bar, container, [shown] { return invoicesExport(shown()); }, invoicesExport(std::nullopt));
}

} // namespace tallimor

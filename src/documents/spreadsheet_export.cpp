/*
 * Writes items, customers and invoices as CSV bytes. Each public function pairs a fixed header
 * with a lambda that turns one record into cells, and `table` joins the header and the rows, in
 * the order given, into one text. What people typed passes through `text`; amounts and dates come
 * from the program's own formatting and go out as they are.
 */
#include "documents/spreadsheet_export.h"

#include "core/csv.h"
#include "core/dates.h"
#include "core/money.h"
#include "data/models/enums.h"

#include <QStringList>

namespace tallimor::spreadsheet {
namespace {

// For typed text only: a guard on an amount such as "-15.00" would turn the number into text.
QString text(const QString& typed) { return csv::guardFormula(typed); }
QString day(const LocalDateTime& value) { return value.date().toString(Qt::ISODate); }

// `cells` answers one record's cells in the order of `header`. Nothing here compares the two, so a
// column added to one must be added to the other at the same place.
template <typename Record, typename Cells>
QByteArray table(const QStringList& header, const QList<Record>& records, Cells cells)
{
    QString out = csv::recordLine(header);
    // A rough 128 characters a line, the header included: 3 records reserve 512. A longer text
    // still fits, at the cost of growing.
    out.reserve((records.size() + 1) * 128);
    for (const Record& record : records)
        out += csv::recordLine(cells(record));
    return out.toUtf8();
}

} // namespace

QByteArray inventoryCsv(const QList<InventoryItem>& items)
{
    // The import finds columns by these words: the labels in `itemImport` match them, so an
    // exported file can be read back. Status, Created and Updated have no field there and are
    // passed over.
    static const QStringList header = {
        QStringLiteral("Name"),      QStringLiteral("SKU"),        QStringLiteral("Category"),
        QStringLiteral("Quantity"),  QStringLiteral("Rental rate"), QStringLiteral("Rate unit"),
        QStringLiteral("Sale price"), QStringLiteral("Deposit"),    QStringLiteral("Condition"),
        QStringLiteral("Status"),    QStringLiteral("Location"),   QStringLiteral("Notes"),
        QStringLiteral("Created"),   QStringLiteral("Updated"),
    };
    return table(header, items, [](const InventoryItem& item) {
        return QStringList{
            text(item.name),      text(item.sku),   text(item.category),    QString::number(item.quantity),
            Money::plain(item.rentalRateCents),     label(item.rateUnit),   Money::plain(item.salePriceCents),
            Money::plain(item.depositCents),        text(item.condition),   label(item.status),
            text(item.location),  text(item.notes), dates::toIso(item.createdAt), dates::toIso(item.updatedAt),
        };
    });
}

QByteArray customersCsv(const QList<Customer>& customers)
{
    // Matched by the labels in `customerImport`, all but Created.
    static const QStringList header = {
        QStringLiteral("Name"),    QStringLiteral("Business name"), QStringLiteral("Phone"), QStringLiteral("Email"),
        QStringLiteral("Address"), QStringLiteral("Notes"),         QStringLiteral("Created"),
    };
    return table(header, customers, [](const Customer& customer) {
        return QStringList{
            text(customer.name),    text(customer.businessName), text(customer.phone),
            text(customer.email),   text(customer.address),      text(customer.notes),
            dates::toIso(customer.createdAt),
        };
    });
}

QByteArray invoicesCsv(const QList<Invoice>& invoices, const QHash<QString, QString>& customerNames)
{
    static const QStringList header = {
        QStringLiteral("Number"),   QStringLiteral("Customer"), QStringLiteral("Source"),   QStringLiteral("Issued"),
        QStringLiteral("Due"),      QStringLiteral("Subtotal"), QStringLiteral("Discount"), QStringLiteral("Tax"),
        QStringLiteral("Fees"),     QStringLiteral("Total"),    QStringLiteral("Paid"),     QStringLiteral("Balance"),
        QStringLiteral("Status"),   QStringLiteral("Notes"),
    };
    // An id that `customerNames` lacks looks up as empty text, so the invoice still gets its row.
    // Balance and status are worked out from the invoice during the export, not read from a stored
    // field.
    return table(header, invoices, [&customerNames](const Invoice& invoice) {
        return QStringList{
            text(invoice.number),
            text(customerNames.value(invoice.customerId)),
            name(invoice.source),
            day(invoice.issueDate),
            day(invoice.dueDate),
            Money::plain(invoice.subtotalCents),
            Money::plain(invoice.discountCents),
            Money::plain(invoice.taxCents),
            Money::plain(invoice.feesCents),
            Money::plain(invoice.totalCents),
            Money::plain(invoice.paidCents),
            Money::plain(invoice.balanceCents()),
            label(invoice.deriveStatus()),
            text(invoice.notes),
        };
    });
}

} // namespace tallimor::spreadsheet

/*
 * Writes lists of records as CSV bytes. Items and customers go through recordsCsv, which takes the
 * columns, their labels and the form of each cell from the record's own table, while invoices have
 * their header and cells written out by hand. Both ways end in table(), which joins the lines and
 * encodes them as UTF-8. Text columns pass through text() on the way, and a new one must too, or
 * its cells go out unguarded.
 */
#include "documents/spreadsheet_export.h"

#include "core/csv.h"
#include "core/dates.h"
#include "core/money.h"
#include "data/models/enums.h"
#include "data/models/record_table.h"

#include <QStringList>

namespace tallimor::spreadsheet {
namespace {

QString text(const QString& typed) { return csv::guardFormula(typed); }
QString day(const LocalDateTime& value) { return value.date().toString(Qt::ISODate); }

template <typename Record, typename Cells>
QByteArray table(const QStringList& header, const QList<Record>& records, Cells cells)
{
    QString out = csv::recordLine(header);
    // Room for about 128 characters a line, the header included, to spare regrowing; the string
    // still grows when lines are longer.
    out.reserve((records.size() + 1) * 128);
    for (const Record& record : records)
        out += csv::recordLine(cells(record));
    return out.toUtf8();
}

// The columns a record's table exports, under their labels, each cell in its kind's form.
template <typename Record>
QByteArray recordsCsv(const RecordTable<Record>& recordTable, const QList<Record>& records)
{
    struct Exported {
        const Field<Record>* field;
        QHash<QString, QString> labels; // an enum column's labels by stored name
    };
    // The header and the cells both follow this one list, so a column skipped here is missing from
    // both and the two stay aligned.
    QList<Exported> exported;
    QStringList header;
    for (const Field<Record>& field : recordTable.fields()) {
        if (!field.csv.label || !field.csv.exported)
            continue;
        Exported column{&field, {}};
        if (field.choices) {
            for (const ColumnChoice& choice : field.choices())
                column.labels.insert(choice.name, choice.label);
        }
        exported.append(column);
        header << QString::fromUtf8(field.csv.label);
    }
    // Capturing by reference holds because table() makes its last call to the lambda before it
    // returns.
    return table(header, records, [&exported](const Record& record) {
        QStringList cells;
        cells.reserve(exported.size());
        for (const Exported& column : exported) {
            const QVariant value = column.field->write(record);
            // Each kind has to append exactly one cell: a kind without a case here would shift the
            // rest of the row to the left.
            switch (column.field->kind) {
            case schema::ColumnKind::Money:
                cells << Money::plain(value.toLongLong());
                break;
            case schema::ColumnKind::Name:
                // A stored name that matches no choice gives an empty cell.
                cells << column.labels.value(value.toString());
                break;
            case schema::ColumnKind::Text:
                cells << text(value.toString());
                break;
            case schema::ColumnKind::Integer:
            case schema::ColumnKind::Flag:
            case schema::ColumnKind::Date: // already ISO text
            case schema::ColumnKind::Day:
                cells << value.toString();
                break;
            }
        }
        return cells;
    });
}

} // namespace

QByteArray inventoryCsv(const QList<InventoryItem>& items)
{
    return recordsCsv(InventoryItem::table(), items);
}

QByteArray customersCsv(const QList<Customer>& customers)
{
    return recordsCsv(Customer::table(), customers);
}

QByteArray invoicesCsv(const QList<Invoice>& invoices, const QHash<QString, QString>& customerNames)
{
    static const QStringList header = {
        QStringLiteral("Number"),   QStringLiteral("Customer"), QStringLiteral("Source"),   QStringLiteral("Issued"),
        QStringLiteral("Due"),      QStringLiteral("Subtotal"), QStringLiteral("Discount"), QStringLiteral("Tax"),
        QStringLiteral("Fees"),     QStringLiteral("Total"),    QStringLiteral("Paid"),     QStringLiteral("Balance"),
        QStringLiteral("Status"),   QStringLiteral("Notes"),
    };
    return table(header, invoices, [&customerNames](const Invoice& invoice) {
        // These cells must stand in the header's order, as nothing else ties the two lists
        // together. A customer id absent from the map looks up as an empty name.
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

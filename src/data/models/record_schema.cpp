/*
 * Gathers the table declarations the schema is built from. Most come from the records' own field
 * lists through spec(), so a change to a record's fields changes its declaration here too; the
 * item status history has no record and is spelled out by hand.
 */
#include "data/models/agreement_template.h"
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "data/models/payment.h"
#include "data/models/record_table.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"
#include "data/models/reservation.h"
#include "data/models/reservation_item.h"
#include "data/models/sale.h"
#include "data/models/sale_item.h"
#include "data/models/signed_agreement.h"
#include "data/schema.h"

namespace tallimor::schema {
namespace {

// An item's changes of status; written and read as plain rows, with no record of its own.
TableSpec itemStatusHistory()
{
    // Makes a fresh plain text column each time, which the lines below then adjust for the key,
    // the reference and the default.
    const auto text = [](const char* name) { return columnOf(QString::fromLatin1(name), ColumnKind::Text); };
    ColumnSpec id = text("id");
    id.primaryKey = true;
    ColumnSpec item = text("item_id");
    item.references = QStringLiteral("inventory_items");
    // An item's history is deleted along with the item.
    item.cascade = true;
    ColumnSpec reason = text("reason");
    reason.defaultValue = QString(QLatin1String(""));
    return {QStringLiteral("item_status_history"),
            {id, item, text("from_status"), text("to_status"), reason, columnOf(QStringLiteral("at"), ColumnKind::Date)},
            {}};
}

} // namespace

// Customers come before invoices, and invoices before the lines and payments that refer to them.
QList<TableSpec> recordTables()
{
    return {
        BusinessProfile::table().spec(), InventoryItem::table().spec(), itemStatusHistory(),
        Customer::table().spec(),        Invoice::table().spec(),       InvoiceLine::table().spec(),
        Payment::table().spec(),         Rental::table().spec(),        RentalItem::table().spec(),
        Sale::table().spec(),            SaleItem::table().spec(),      AgreementTemplate::table().spec(),
        SignedAgreement::table().spec(),
    };
}

QList<TableSpec> bookingTables()
{
    // These two are not in recordTables, so a caller that wants every table needs both lists.
    return {Reservation::table().spec(), ReservationItem::table().spec()};
}

} // namespace tallimor::schema

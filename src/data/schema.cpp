#include "data/schema.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/executor.h"

#include <algorithm>

namespace tallimor::schema {
namespace {

// Signed-in account: one row at most, written by the account layer.
TableSpec authSession()
{
    ColumnSpec id = columnOf(QStringLiteral("id"), ColumnKind::Integer);
    id.primaryKey = true;
    id.check = QStringLiteral("id = 1");
    return {QStringLiteral("auth_session"), {id, columnOf(QStringLiteral("user_json"), ColumnKind::Text)}, {}};
}

} // namespace

const QList<TableSpec>& tables()
{
    static const QList<TableSpec> all = [] {
        QList<TableSpec> list{authSession()};
        list.append(recordTables());
        return list;
    }();
    return all;
}

const QStringList& createStatements()
{
    static const QStringList statements = [] {
        QStringList list;
        for (const TableSpec& table : tables())
            list << sqliteCreateTable(table);
        list << QStringLiteral("CREATE INDEX idx_rental_items_rental ON rental_items(rental_id)")
             << QStringLiteral("CREATE INDEX idx_invoice_lines_invoice ON invoice_lines(invoice_id)")
             << QStringLiteral("CREATE INDEX idx_payments_invoice ON payments(invoice_id)")
             << QStringLiteral("CREATE INDEX idx_rentals_status ON rentals(status)")
             << QStringLiteral("CREATE INDEX idx_invoices_status ON invoices(status)");
        return list;
    }();
    return statements;
}

// The names in double braces are placeholders, stored as they stand and not filled here.
// createSchema copies the text into a row that migrate does not touch, so a change to it shows in
// new files and leaves existing ones as they were.
const QString& defaultTemplateBody()
{
    static const QString body = QStringLiteral(
        "RENTAL AGREEMENT\n"
        "\n"
        "This agreement is between {{business_name}} (\"Owner\") and {{customer_name}}\n"
        "(\"Renter\") for the rental of the following: {{item_name}}.\n"
        "\n"
        "Rental period: {{rental_start}} to {{return_date}}.\n"
        "Deposit: {{deposit_amount}}.\n"
        "Amount due: {{invoice_total}}.\n"
        "\n"
        "The Renter agrees to return the item(s) in the same condition, on or before the\n"
        "return date, and to pay for any loss or damage. The Owner is solely responsible\n"
        "for these terms; Tallimor stores and fills this document only.\n"
        "\n"
        "Signed on {{date_today}}.\n");
    return body;
}

// Expects a file without these tables. The order matters: tables first, then the rows that go into
// them. Nothing is caught here, so an exception stops the work midway; when run through a
// Transaction, SQLite takes back the tables made so far as well as the rows.
void createSchema(Executor& executor)
{
    for (const QString& statement : createStatements())
        executor.execute(statement);
    // Only id is given, so the column defaults fill the rest: empty texts, a tax rate of 0, the
    // prefix INV-, the next number 1001 and onboarding_complete 0. SettingsRepository::save does
    // not create a missing row, so it relies on this one being there.
    executor.insert(QStringLiteral("business_profile"), {{QStringLiteral("id"), 1}});
    // is_default is an ordinary column without a constraint, so the table itself does not stop two
    // rows from both holding 1.
    executor.insert(QStringLiteral("agreement_templates"), {
        {QStringLiteral("id"), QStringLiteral("tmpl-default")},
        {QStringLiteral("name"), QStringLiteral("Standard rental agreement")},
        {QStringLiteral("body"), defaultTemplateBody()},
        {QStringLiteral("version"), 1},
        {QStringLiteral("is_default"), 1},
        {QStringLiteral("updated_at"), dates::toIso(Clock::now())},
    });
}

const QStringList& listingIndexStatements()
{
    static const QStringList statements{
        // Keyset pages walk these in listing order and stop after one page. The item index
        // also holds what the list's search and status filter test, so a search walks the
        // index alone and reads only the rows it keeps.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_inventory_items_listing "
                       "ON inventory_items(name COLLATE NOCASE, id, sku, category, status)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_customers_name ON customers(name COLLATE NOCASE, id)"),
        // A customer's balance sums only that customer's invoices, and the unpaid total adds
        // up every customer's: both from this index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_owed ON invoices(customer_id, status, total_cents, paid_cents)"),
        // The unpaid total: the invoices that still ask something, and the few overpaid ones
        // whose credit counts against their customer's other invoices.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_open ON invoices(customer_id, total_cents, paid_cents) "
                       "WHERE status <> 'refunded' AND total_cents > paid_cents"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_credit ON invoices(customer_id, total_cents, paid_cents) "
                       "WHERE status <> 'refunded' AND paid_cents > total_cents"),
        // Whether an item is out on a rental, asked before it is sold or offered for sale.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_rental_items_item ON rental_items(item_id)"),
        // The dashboard's counts by status and unpaid total read these alone, not the tables.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_inventory_items_status ON inventory_items(status)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_unpaid ON invoices(status, total_cents, paid_cents)"),
        // Invoices and rentals are listed in these orders: walking an index instead of
        // sorting the whole table on every read (and the keyset pages of their lists).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_listing ON invoices(issue_date, number)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_rentals_listing ON rentals(due_date)"),
        // Each tab of the rental list is one status walked in due-date order, a page at a time.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_rentals_tab ON rentals(status, due_date)"),
        // The invoice list's chips: a stored status walked in listing order (drafts and
        // refunds are few and would otherwise be looked for through the whole list), and the
        // unpaid invoices not yet due found by their due date.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_status_listing ON invoices(status, issue_date, number)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_due ON invoices(due_date, paid_cents)"),
        // The "overdue" and "sent" chips: the invoices with nothing paid, in listing order,
        // with what those chips test (the terms must stay word for word as the chips say them).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_unpaid_listing "
                       "ON invoices(issue_date, number, due_date, total_cents, status) "
                       "WHERE paid_cents <= 0 AND status <> 'refunded'"),
        // The same invoices by due date, to find the few late (or not yet due) ones at once,
        // and those that ask nothing (never late, whatever their due day).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_unpaid_due ON invoices(due_date, total_cents) "
                       "WHERE paid_cents <= 0 AND status <> 'refunded'"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_asking_nothing ON invoices(due_date) "
                       "WHERE paid_cents <= 0 AND status <> 'refunded' AND total_cents <= 0"),
        // The completed sales, newest first, walked backwards a page at a time.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_listing ON sales(sale_date, id)"),
        // The dashboard's revenue by month: a month's payments by their date, and the
        // payments of the sale and hand-written invoices found from those invoices.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_payments_paid ON payments(paid_at, amount_cents, is_refund)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoices_source ON invoices(source, id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_payments_invoice_paid "
                       "ON payments(invoice_id, paid_at, amount_cents, is_refund)"),
        // A rental's newest agreement, and a customer's own rentals and sales (their page) in
        // the order it lists them.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_signed_agreements_rental ON signed_agreements(rental_id, created_at)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_rentals_customer ON rentals(customer_id, due_date)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_customer ON sales(customer_id)"),
        // What a delete checks before SQLite lets a row go: the rows that still refer to it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sale_items_item ON sale_items(item_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_item_status_history_item ON item_status_history(item_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_signed_agreements_customer ON signed_agreements(customer_id)"),
        // A sale's lines (its page): without it, SQLite walks every sale line in rowid order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sale_items_sale ON sale_items(sale_id)"),
    };
    return statements;
}

void ensureListingIndexes(Executor& executor)
{
    // The owed index serves every query the customer-only one did.
    executor.execute(QStringLiteral("DROP INDEX IF EXISTS idx_invoices_customer"));
    for (const QString& statement : listingIndexStatements())
        executor.execute(statement);
}

namespace {

const QStringList& bookingIndexStatements()
{
    static const QStringList statements{
        // The holds of some days: the reservations still reserved whose days reach them.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservations_holding ON reservations(status, first_day, last_day)"),
        // The list's tabs walk pickup days, a page at a time.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservations_days ON reservations(first_day, id)"),
        // What a customer's delete checks, and an item's holds found from its lines.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservations_customer ON reservations(customer_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservation_items_item "
                       "ON reservation_items(item_id, reservation_id, quantity)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservation_items_reservation ON reservation_items(reservation_id)"),
    };
    return statements;
}

} // namespace

const QStringList& bookingStatements()
{
    static const QStringList statements = [] {
        QStringList list;
        for (const TableSpec& table : bookingTables())
            list << sqliteCreateTableIfMissing(table);
        list << bookingIndexStatements();
        return list;
    }();
    return statements;
}

void ensureBookingTables(Executor& executor)
{
    for (const QString& statement : bookingStatements())
        executor.execute(statement);
}

const QList<AddedColumn>& addedColumns()
{
    // Nullable and added at the end: an earlier program reads and writes the table by
    // column name and leaves the rate empty, which reads as "not stored".
    static const QList<AddedColumn> added = [] {
        ColumnSpec taxRate = columnOf(QStringLiteral("tax_rate_bps"), ColumnKind::Integer);
        taxRate.nullable = true;
        QList<AddedColumn> list{{QStringLiteral("invoices"), taxRate}};
        QList<TableSpec> described = tables();
        described.append(bookingTables());
        for (const TableSpec& table : described) {
            for (const ColumnSpec& column : table.columns) {
                if (column.added)
                    list.append({table.name, column});
            }
        }
        return list;
    }();
    return added;
}

void ensureAddedColumns(Executor& executor)
{
    for (const AddedColumn& added : addedColumns()) {
        const Rows columns = executor.rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(added.table));
        // A booking table not yet in the file is made later, whole.
        if (columns.isEmpty())
            continue;
        const bool present = std::any_of(columns.begin(), columns.end(), [&added](const Row& column) {
            return column.value(QStringLiteral("name")).toString() == added.column.name;
        });
        if (!present)
            executor.execute(sqliteAddColumn(added.table, added.column));
    }
}

void migrate(Executor& executor, int oldVersion, int /*newVersion*/)
{
    if (oldVersion < 2)
        executor.execute(sqliteCreateTable(authSession()));
}

} // namespace tallimor::schema

#include "core/file_store.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

QString fileIn(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("tallimor.db")); }

// Reads the number SQLite keeps in the file's header for the application's own use. The file
// itself carries it, so it shows which schema step the last open reached.
int storedVersion(Executor& db)
{
    return db.rawQuery(QStringLiteral("PRAGMA user_version")).value(0).value(QStringLiteral("user_version")).toInt();
}

// name → sql of every table and index, to see what an open changed.
QMap<QString, QString> schemaOf(Executor& db)
{
    QMap<QString, QString> result;
    // Names starting with sqlite_ belong to SQLite itself, such as the automatic indexes behind
    // TEXT primary keys, which have no sql text to compare.
    for (const Row& row : db.rawQuery(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")))
        result.insert(row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("sql")).toString());
    return result;
}

// The same of a file read from another connection, without opening it as ours.
QMap<QString, QString> schemaOfUnopened(const QString& path)
{
    QMap<QString, QString> result;
    // The probe is a database of its own beside the file. Attaching the old file to it reads the
    // catalogue without running openAt's create or upgrade steps on that file, which would spoil
    // the "before" picture.
    auto probe = AppDatabase::openAt(path + QStringLiteral(".probe"), AppDatabase::Mode::Inline);
    probe->execute(QStringLiteral("ATTACH DATABASE ? AS old"), {path});
    for (const Row& row : probe->rawQuery(QStringLiteral("SELECT name, sql FROM old.sqlite_master WHERE name NOT LIKE 'sqlite_%'")))
        result.insert(row.value("name").toString(), row.value("sql").toString());
    probe->execute(QStringLiteral("DETACH DATABASE old"));
    return result;
}

// A file as an older program left it: every table but auth_session, at the given version.
void writeOldFile(const QString& path, int version, bool withAuthSession = false)
{
    // Starting from the current schema keeps every other definition the same as what openAt
    // writes, so a later difference can only come from the parts altered here or from the next
    // open.
    auto db = AppDatabase::openAt(path, AppDatabase::Mode::Inline); // creates the full schema
    if (!withAuthSession)
        db->execute(QStringLiteral("DROP TABLE auth_session"));
    // The changed name marks the existing data: a profile that was created again would lose it.
    db->execute(QStringLiteral("UPDATE business_profile SET business_name = 'Old Shop' WHERE id = 1"));
    db->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(Schema, NewFileHasEveryTableIndexSeedRowAndVersion)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // A new file arrives at version 2 in the same open; no second open is needed to upgrade it.
    EXPECT_EQ(storedVersion(*db), 2);

    // The rowid order of the catalogue is the order of creation here, so the list below fixes the
    // order as well as the names. A new table, index or trigger has to be entered at the place
    // where the create step makes it.
    const Rows objects = db->rawQuery(QStringLiteral(
        "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    QStringList names;
    for (const Row& r : objects)
        names << r.value(QStringLiteral("type")).toString() + QLatin1Char(':') + r.value(QStringLiteral("name")).toString();
    // For each of the two search tables, the names ending in _data, _idx, _content, _docsize and
    // _config are the tables SQLite's FTS5 makes for itself. They come right after the search
    // table, and the _changes table and three triggers follow them.
    EXPECT_EQ(names, QStringList({
        "table:auth_session", "table:business_profile", "table:inventory_items", "table:item_status_history",
        "table:customers", "table:invoices", "table:invoice_lines", "table:payments", "table:rentals",
        "table:rental_items", "table:sales", "table:sale_items", "table:agreement_templates",
        "table:signed_agreements", "index:idx_rental_items_rental", "index:idx_invoice_lines_invoice",
        "index:idx_payments_invoice", "index:idx_rentals_status", "index:idx_invoices_status",
        "index:idx_inventory_items_listing", "index:idx_customers_name", "index:idx_invoices_owed",
        "index:idx_invoices_open", "index:idx_invoices_credit", "index:idx_rental_items_item",
        "index:idx_inventory_items_status", "index:idx_invoices_unpaid", "index:idx_invoices_listing",
        "index:idx_rentals_listing", "index:idx_rentals_tab", "index:idx_invoices_status_listing", "index:idx_invoices_due",
        "index:idx_invoices_unpaid_listing", "index:idx_invoices_unpaid_due",
        "index:idx_invoices_asking_nothing", "index:idx_sales_listing", "index:idx_payments_paid", "index:idx_invoices_source",
        "index:idx_payments_invoice_paid", "index:idx_signed_agreements_rental", "index:idx_rentals_customer",
        "index:idx_sales_customer", "index:idx_sale_items_item", "index:idx_item_status_history_item",
        "index:idx_signed_agreements_customer", "index:idx_sale_items_sale", "table:reservations", "table:reservation_items",
        "index:idx_reservations_holding", "index:idx_reservations_days", "index:idx_reservations_customer",
        "index:idx_reservation_items_item", "index:idx_reservation_items_reservation", "table:revenue_changes", "table:revenue_changes_origin",
        "trigger:payments_revenue_insert", "trigger:payments_revenue_update", "trigger:payments_revenue_delete",
        "trigger:invoices_revenue_insert", "trigger:invoices_revenue_update", "trigger:invoices_revenue_delete",
        "table:inventory_items_search", "table:inventory_items_search_data",
        "table:inventory_items_search_idx", "table:inventory_items_search_content", "table:inventory_items_search_docsize",
        "table:inventory_items_search_config", "table:inventory_items_search_changes", "trigger:inventory_items_search_insert",
        "trigger:inventory_items_search_update", "trigger:inventory_items_search_delete", "table:customers_search",
        "table:customers_search_data", "table:customers_search_idx", "table:customers_search_content",
        "table:customers_search_docsize", "table:customers_search_config", "table:customers_search_changes",
        "trigger:customers_search_insert", "trigger:customers_search_update", "trigger:customers_search_delete"}));

    const Rows profile = db->rawQuery(QStringLiteral("SELECT * FROM business_profile"));
    // ASSERT rather than EXPECT, since first() must not be called on an empty list; the test ends
    // here if the seed row is missing.
    ASSERT_EQ(profile.size(), 1);
    const Row p = profile.first();
    EXPECT_EQ(p.value("id").toInt(), 1);
    EXPECT_EQ(p.value("invoice_prefix").toString(), QStringLiteral("INV-"));
    EXPECT_EQ(p.value("next_invoice_number").toInt(), 1001);
    EXPECT_EQ(p.value("tax_rate_bps").toInt(), 0);
    EXPECT_EQ(p.value("invoice_terms").toString(), QString::fromLatin1(""));
    EXPECT_EQ(p.value("onboarding_complete").toInt(), 0);

    const Rows templates = db->rawQuery(QStringLiteral("SELECT * FROM agreement_templates"));
    ASSERT_EQ(templates.size(), 1);
    const Row t = templates.first();
    EXPECT_EQ(t.value("id").toString(), QStringLiteral("tmpl-default"));
    EXPECT_EQ(t.value("name").toString(), QStringLiteral("Standard rental agreement"));
    EXPECT_EQ(t.value("version").toInt(), 1);
    EXPECT_EQ(t.value("is_default").toInt(), 1);
    EXPECT_FALSE(t.value("updated_at").toString().isEmpty());
    const QString body = t.value("body").toString();
    // The length is a quick sign of a lost or doubled line break, which is hard to spot in the
    // comparison of the whole text below.
    EXPECT_EQ(body.size(), 517);
    const QString expected = QStringLiteral(
        "RENTAL AGREEMENT\n\n"
        "This agreement is between {{business_name}} (\"Owner\") and {{customer_name}}\n"
        "(\"Renter\") for the rental of the following: {{item_name}}.\n\n"
        "Rental period: {{rental_start}} to {{return_date}}.\n"
        "Deposit: {{deposit_amount}}.\n"
        "Amount due: {{invoice_total}}.\n\n"
        "The Renter agrees to return the item(s) in the same condition, on or before the\n"
        "return date, and to pay for any loss or damage. The Owner is solely responsible\n"
        "for these terms; Tallimor stores and fills this document only.\n\n"
        "Signed on {{date_today}}.\n");
    EXPECT_EQ(body, expected);
}

// Column definitions as SQLite reports them: name, type, not-null, default, primary key.
struct ColumnCase {
    const char* table;
    // In "quantity INTEGER 1 1 0" the column is declared not null, has the default 1 and is no
    // part of the primary key. A "-" means no default at all, while '' with its quotes is a
    // default of empty text, because SQLite reports defaults as they are written in SQL.
    const char* columns; // "name type notnull default pk;…"
};

// Each ColumnCase becomes a test of its own, so one table that differs is reported by itself and
// the others are still checked.
class SchemaColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(SchemaColumns, MatchTheLayout)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    QStringList actual;
    for (const Row& c : db->rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromLatin1(GetParam().table)))) {
        // Passing all five values to one arg() call fills the places in a single pass, so a
        // percent sign inside a value is not taken for a placeholder. The null check comes before
        // the conversion to text, which would turn a missing default into an empty word instead of
        // "-".
        actual << QStringLiteral("%1 %2 %3 %4 %5").arg(c.value("name").toString(), c.value("type").toString(),
                                                       c.value("notnull").toString(),
                                                       c.value("dflt_value").isNull() ? QStringLiteral("-") : c.value("dflt_value").toString(),
                                                       c.value("pk").toString());
    }
    // The joined text also fixes the order of the columns, so a column added in the middle fails
    // just as a changed type does. A table that does not exist gives no rows and so an empty text,
    // which matches no case.
    EXPECT_EQ(actual.join(QLatin1Char(';')), QString::fromLatin1(GetParam().columns));
}

// The TEXT ids show 0 for not-null because SQLite does not imply NOT NULL for such a primary key
// and reports only what was declared. In invoices, tax_rate_bps may be NULL and has no default,
// unlike the column of the same name in business_profile, which is not null and starts at 0.
INSTANTIATE_TEST_SUITE_P(Tables, SchemaColumns, ::testing::Values(
    ColumnCase{"auth_session", "id INTEGER 0 - 1;user_json TEXT 1 - 0"},
    ColumnCase{"business_profile", "id INTEGER 0 - 1;business_name TEXT 1 '' 0;owner_name TEXT 1 '' 0;email TEXT 1 '' 0;"
        "phone TEXT 1 '' 0;address TEXT 1 '' 0;tax_rate_bps INTEGER 1 0 0;invoice_prefix TEXT 1 'INV-' 0;"
        "next_invoice_number INTEGER 1 1001 0;invoice_terms TEXT 1 '' 0;onboarding_complete INTEGER 1 0 0"},
    ColumnCase{"inventory_items", "id TEXT 0 - 1;name TEXT 1 - 0;sku TEXT 1 '' 0;category TEXT 1 '' 0;photo_path TEXT 1 '' 0;"
        "quantity INTEGER 1 1 0;rental_rate_cents INTEGER 1 0 0;rate_unit TEXT 1 'day' 0;sale_price_cents INTEGER 1 0 0;"
        "deposit_cents INTEGER 1 0 0;condition TEXT 1 'Good' 0;status TEXT 1 'available' 0;location TEXT 1 '' 0;"
        "notes TEXT 1 '' 0;created_at TEXT 1 - 0;updated_at TEXT 1 - 0"},
    ColumnCase{"item_status_history", "id TEXT 0 - 1;item_id TEXT 1 - 0;from_status TEXT 1 - 0;to_status TEXT 1 - 0;"
        "reason TEXT 1 '' 0;at TEXT 1 - 0"},
    ColumnCase{"customers", "id TEXT 0 - 1;name TEXT 1 - 0;business_name TEXT 1 '' 0;phone TEXT 1 '' 0;email TEXT 1 '' 0;"
        "address TEXT 1 '' 0;notes TEXT 1 '' 0;created_at TEXT 1 - 0"},
    ColumnCase{"invoices", "id TEXT 0 - 1;number TEXT 1 - 0;customer_id TEXT 1 - 0;source TEXT 1 'manual' 0;source_id TEXT 0 - 0;"
        "status TEXT 1 'draft' 0;issue_date TEXT 1 - 0;due_date TEXT 1 - 0;subtotal_cents INTEGER 1 0 0;"
        "discount_cents INTEGER 1 0 0;tax_cents INTEGER 1 0 0;fees_cents INTEGER 1 0 0;total_cents INTEGER 1 0 0;"
        "paid_cents INTEGER 1 0 0;notes TEXT 1 '' 0;created_at TEXT 1 - 0;tax_rate_bps INTEGER 0 - 0"},
    ColumnCase{"invoice_lines", "id TEXT 0 - 1;invoice_id TEXT 1 - 0;description TEXT 1 - 0;quantity INTEGER 1 1 0;"
        "unit_price_cents INTEGER 1 0 0;kind TEXT 1 'rental' 0"},
    ColumnCase{"payments", "id TEXT 0 - 1;invoice_id TEXT 1 - 0;amount_cents INTEGER 1 - 0;method TEXT 1 'cash' 0;"
        "reference TEXT 1 '' 0;note TEXT 1 '' 0;paid_at TEXT 1 - 0;is_refund INTEGER 1 0 0"},
    ColumnCase{"rentals", "id TEXT 0 - 1;customer_id TEXT 1 - 0;invoice_id TEXT 0 - 0;status TEXT 1 'active' 0;"
        "start_date TEXT 1 - 0;due_date TEXT 1 - 0;returned_at TEXT 0 - 0;deposit_cents INTEGER 1 0 0;"
        "deposit_refunded_cents INTEGER 1 0 0;condition_out TEXT 1 '' 0;condition_in TEXT 1 '' 0;notes TEXT 1 '' 0;"
        "created_at TEXT 1 - 0"},
    ColumnCase{"rental_items", "id TEXT 0 - 1;rental_id TEXT 1 - 0;item_id TEXT 1 - 0;item_name TEXT 1 - 0;"
        "quantity INTEGER 1 1 0;rate_cents INTEGER 1 0 0;rate_unit TEXT 1 'day' 0;units INTEGER 1 1 0"},
    ColumnCase{"sales", "id TEXT 0 - 1;customer_id TEXT 1 - 0;invoice_id TEXT 0 - 0;status TEXT 1 'completed' 0;"
        "sale_date TEXT 1 - 0;notes TEXT 1 '' 0;created_at TEXT 1 - 0"},
    ColumnCase{"sale_items", "id TEXT 0 - 1;sale_id TEXT 1 - 0;item_id TEXT 1 - 0;item_name TEXT 1 - 0;"
        "quantity INTEGER 1 1 0;price_cents INTEGER 1 0 0"},
    ColumnCase{"agreement_templates", "id TEXT 0 - 1;name TEXT 1 - 0;body TEXT 1 - 0;version INTEGER 1 1 0;"
        "is_default INTEGER 1 0 0;updated_at TEXT 1 - 0"},
    ColumnCase{"signed_agreements", "id TEXT 0 - 1;rental_id TEXT 1 - 0;customer_id TEXT 1 - 0;template_id TEXT 1 '' 0;"
        "template_name TEXT 1 '' 0;template_version INTEGER 1 1 0;filled_body TEXT 1 '' 0;signer_name TEXT 1 '' 0;"
        "signature_png_path TEXT 1 '' 0;signed_at TEXT 0 - 0;created_at TEXT 1 - 0"},
    ColumnCase{"reservations", "id TEXT 0 - 1;customer_id TEXT 1 - 0;status TEXT 1 'reserved' 0;first_day TEXT 1 - 0;"
        "last_day TEXT 1 - 0;rental_id TEXT 0 - 0;overbooked INTEGER 1 0 0;notes TEXT 1 '' 0;created_at TEXT 1 - 0;"
        "updated_at TEXT 1 - 0"},
    ColumnCase{"reservation_items", "id TEXT 0 - 1;reservation_id TEXT 1 - 0;item_id TEXT 1 - 0;item_name TEXT 1 - 0;"
        "quantity INTEGER 1 1 0"}));

TEST(Schema, ForeignKeysAndIndexes)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // Each key reads "column>table.column action", and several are joined in the order SQLite
    // reports them. That need not be the order of the columns: rentals lists invoice_id before
    // customer_id here, though the table has customer_id first. Lines and payments go with their
    // parent by CASCADE, while NO ACTION keeps a customer or an item in place as long as something
    // refers to it.
    const struct { const char* table; const char* keys; } cases[] = {
        {"item_status_history", "item_id>inventory_items.id CASCADE"},
        {"invoices", "customer_id>customers.id NO ACTION"},
        {"invoice_lines", "invoice_id>invoices.id CASCADE"},
        {"payments", "invoice_id>invoices.id CASCADE"},
        {"rentals", "invoice_id>invoices.id NO ACTION,customer_id>customers.id NO ACTION"},
        {"rental_items", "item_id>inventory_items.id NO ACTION,rental_id>rentals.id CASCADE"},
        {"sales", "invoice_id>invoices.id NO ACTION,customer_id>customers.id NO ACTION"},
        {"sale_items", "item_id>inventory_items.id NO ACTION,sale_id>sales.id CASCADE"},
        {"signed_agreements", "customer_id>customers.id NO ACTION,rental_id>rentals.id CASCADE"},
        {"reservations", "rental_id>rentals.id NO ACTION,customer_id>customers.id NO ACTION"},
        {"reservation_items", "item_id>inventory_items.id NO ACTION,reservation_id>reservations.id CASCADE"},
    };
    for (const auto& c : cases) {
        QStringList keys;
        for (const Row& k : db->rawQuery(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(QString::fromLatin1(c.table))))
            keys << QStringLiteral("%1>%2.%3 %4").arg(k.value("from").toString(), k.value("table").toString(),
                                                    k.value("to").toString(), k.value("on_delete").toString());
        // The table name is added to the message, as the loop runs all the cases within one test.
        EXPECT_EQ(keys.join(QLatin1Char(',')), QString::fromLatin1(c.keys)) << c.table;
    }
    const struct { const char* index; const char* column; } indexes[] = {
        {"idx_rental_items_rental", "rental_id"}, {"idx_invoice_lines_invoice", "invoice_id"},
        {"idx_payments_invoice", "invoice_id"}, {"idx_rentals_status", "status"}, {"idx_invoices_status", "status"},
    };
    for (const auto& i : indexes) {
        // index_info gives one row for each indexed column, so a size of 1 means the index exists
        // and covers a single column. A missing index gives no rows and stops the test before
        // first() is reached.
        const Rows info = db->rawQuery(QStringLiteral("PRAGMA index_info(%1)").arg(QString::fromLatin1(i.index)));
        ASSERT_EQ(info.size(), 1) << i.index;
        EXPECT_EQ(info.first().value("name").toString(), QString::fromLatin1(i.column));
    }
}

TEST(Schema, ConstraintsRefuseBadRows)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // The profile table holds one row, the seeded one with id 1, and refuses a second under
    // another id. The session table keeps the same rule.
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO business_profile (id) VALUES (2)")), DatabaseError);
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO auth_session (id, user_json) VALUES (2, '{}')")), DatabaseError);
    // The same statement with id 1 goes through, which shows that the id was the reason for the
    // refusal above and not some other column.
    EXPECT_NO_THROW(db->execute(QStringLiteral("INSERT INTO auth_session (id, user_json) VALUES (1, '{}')")));

    db->execute(QStringLiteral("INSERT INTO customers (id, name, created_at) VALUES ('c1', 'Ada', '2025-01-01')"));
    // Only the columns without a default are given; the amounts, status and source take theirs
    // from the schema.
    db->execute(QStringLiteral("INSERT INTO invoices (id, number, customer_id, issue_date, due_date, created_at) "
                               "VALUES ('i1', 'INV-1001', 'c1', '2025-01-01', '2025-01-02', '2025-01-01')"));
    // A try block instead of EXPECT_THROW, because the message matters: the refusal must come from
    // the foreign key. SQLite normally leaves these keys unchecked until a connection turns them
    // on, so this also shows that openAt does so.
    try {
        db->execute(QStringLiteral("DELETE FROM customers WHERE id = 'c1'"));
        FAIL() << "deleting a customer with an invoice must fail";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive)) << e.what();
    }
    // The other direction of the same key: an invoice cannot name a customer that does not exist.
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO invoices (id, number, customer_id, issue_date, due_date, created_at) "
                                            "VALUES ('i2', 'X', 'nobody', '2025-01-01', '2025-01-02', '2025-01-01')")),
                 DatabaseError);
    // Cascades: an invoice takes its lines and payments with it.
    db->execute(QStringLiteral("INSERT INTO invoice_lines (id, invoice_id, description) VALUES ('l1', 'i1', 'x')"));
    db->execute(QStringLiteral("INSERT INTO payments (id, invoice_id, amount_cents, paid_at) VALUES ('p1', 'i1', 5, '2025-01-01')"));
    db->execute(QStringLiteral("DELETE FROM invoices WHERE id = 'i1'"));
    EXPECT_TRUE(db->rawQuery(QStringLiteral("SELECT * FROM invoice_lines")).isEmpty());
    EXPECT_TRUE(db->rawQuery(QStringLiteral("SELECT * FROM payments")).isEmpty());
}

TEST(Schema, VersionOneGainsAuthSessionAndNothingElse)
{
    QTemporaryDir dir;
    writeOldFile(fileIn(dir), 1);
    // Taken through the probe before the real open, as afterwards the file has already been
    // upgraded.
    const QMap<QString, QString> before = schemaOfUnopened(fileIn(dir));
    ASSERT_FALSE(before.contains(QStringLiteral("auth_session")));

    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    EXPECT_EQ(storedVersion(*db), 2);
    QMap<QString, QString> after = schemaOf(*db);
    EXPECT_TRUE(after.contains(QStringLiteral("auth_session")));
    // With the one expected addition taken out, the maps must be equal in names and in sql text.
    // Any other object that the upgrade created, dropped or redefined makes the comparison fail.
    after.remove(QStringLiteral("auth_session"));
    EXPECT_EQ(after, before);
    // Data untouched, no second seed.
    EXPECT_EQ(db->rawQuery(QStringLiteral("SELECT business_name FROM business_profile")).value(0).value("business_name").toString(),
              QStringLiteral("Old Shop"));
    EXPECT_EQ(db->rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM agreement_templates")).value(0).value("n").toInt(), 1);
}

// A shop written before bookings existed gains their tables and indexes at its next open and
// keeps its version, so an earlier program still opens it; the tables' own rules hold.
TEST(Schema, AVersionTwoFileWithoutBookingsGainsThemAndStaysVersionTwo)
{
    QTemporaryDir dir;
    {
        auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
        // Dropping a table takes its indexes with it, so these two statements remove all seven
        // objects, two tables and five indexes, that are expected back below.
        db->execute(QStringLiteral("DROP TABLE reservation_items"));
        db->execute(QStringLiteral("DROP TABLE reservations"));
    }
    const QMap<QString, QString> before = schemaOfUnopened(fileIn(dir));
    ASSERT_FALSE(before.contains(QStringLiteral("reservations")));

    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // The version was 2 before this open and is 2 after it, so the number alone does not tell
    // whether a file has the booking tables.
    EXPECT_EQ(storedVersion(*db), 2);
    QMap<QString, QString> after = schemaOf(*db);
    QStringList added;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // An object that was there before must keep its exact sql; one that was not is collected
        // and compared with the full list below.
        if (!before.contains(it.key()))
            added << it.key();
        else
            EXPECT_EQ(it.value(), before.value(it.key())) << qPrintable(it.key());
    }
    added.sort();
    EXPECT_EQ(added, QStringList({"idx_reservation_items_item", "idx_reservation_items_reservation",
                                  "idx_reservations_customer", "idx_reservations_days", "idx_reservations_holding",
                                  "reservation_items", "reservations"}));

    db->execute(QStringLiteral("INSERT INTO customers (id, name, created_at) VALUES ('c1', 'Ada', '2025-01-01')"));
    // The three places are the id, the pickup day and the return day. The customer is fixed as c1,
    // which therefore has to be inserted first.
    const QString reservation = QStringLiteral(
        "INSERT INTO reservations (id, customer_id, first_day, last_day, created_at, updated_at) "
        "VALUES (?, 'c1', ?, ?, '2025-01-01', '2025-01-01')");
    EXPECT_THROW(db->execute(reservation, {QStringLiteral("r0"), QStringLiteral("2025-03-02"), QStringLiteral("2025-03-01")}),
                 DatabaseError)
        << "a return day before the pickup day";
    // Pickup and return on one day is accepted, just one step from the refused case above where
    // the return came a day early. Status and overbooked are left out so that the next check sees
    // their defaults.
    db->execute(reservation, {QStringLiteral("r1"), QStringLiteral("2025-03-01"), QStringLiteral("2025-03-01")});
    const Row stored = db->rawQuery(QStringLiteral("SELECT status, overbooked FROM reservations")).value(0);
    EXPECT_EQ(stored.value("status").toString(), QStringLiteral("reserved"));
    EXPECT_EQ(stored.value("overbooked").toInt(), 0);
    db->execute(QStringLiteral("INSERT INTO inventory_items (id, name, created_at, updated_at) VALUES ('t1', 'Tent', 'x', 'x')"));
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO reservation_items (id, reservation_id, item_id, item_name, quantity) "
                                            "VALUES ('l0', 'r1', 't1', 'Tent', 0)")),
                 DatabaseError)
        << "a quantity below 1";
    // Without a quantity the line takes the default of 1, the smallest amount allowed, since 0 was
    // refused above.
    db->execute(QStringLiteral("INSERT INTO reservation_items (id, reservation_id, item_id, item_name) VALUES ('l1', 'r1', 't1', 'Tent')"));
    // The line still refers to the item and the reservation to the customer, and neither key
    // cascades, so both deletes are refused.
    EXPECT_THROW(db->execute(QStringLiteral("DELETE FROM inventory_items WHERE id = 't1'")), DatabaseError);
    EXPECT_THROW(db->execute(QStringLiteral("DELETE FROM customers WHERE id = 'c1'")), DatabaseError);
    db->execute(QStringLiteral("DELETE FROM reservations WHERE id = 'r1'"));
    EXPECT_TRUE(db->rawQuery(QStringLiteral("SELECT * FROM reservation_items")).isEmpty()) << "lines go with their reservation";
}

TEST(Schema, CurrentAndNewerFilesOpenUnchanged)
{
    // Version 3 stands for a file from a later program. It lacks auth_session, so an upgrade step
    // run by mistake would show itself by adding that table.
    for (const int version : {2, 3}) {
        QTemporaryDir dir;
        writeOldFile(fileIn(dir), version, /*withAuthSession=*/version == 2);
        {
            // This open goes through openAt as well and must already leave the version alone. The
            // block closes the connection before the bytes are read, so the deletion is part of
            // the picture taken next.
            auto probe = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
            probe->execute(QStringLiteral("DELETE FROM agreement_templates")); // a create step would put it back
        }
        const QByteArray bytes = readAll(fileIn(dir));
        auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
        EXPECT_EQ(storedVersion(*db), version);
        EXPECT_TRUE(db->rawQuery(QStringLiteral("SELECT * FROM agreement_templates")).isEmpty());
        EXPECT_EQ(schemaOf(*db).contains(QStringLiteral("auth_session")), version == 2);
        // Closing the connection first means that anything written on closing is in the file when
        // its bytes are compared.
        db.reset();
        // Comparing bytes is stricter than comparing rows: it also catches a write that leaves the
        // tables looking the same, such as storing the version again.
        EXPECT_EQ(readAll(fileIn(dir)), bytes) << "version " << version;
    }
}

// A file's own triggers, views and defaults run with no function of side effects, whatever
// file is opened: a restored one brings its schema along.
TEST(Schema, TheConnectionTrustsNothingInTheFilesSchema)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // This setting belongs to the connection and not to the file, and SQLite usually starts with
    // it on, so reading 0 here shows that openAt turned it off.
    EXPECT_EQ(db->rawQuery(QStringLiteral("PRAGMA trusted_schema")).value(0).value(QStringLiteral("trusted_schema")).toInt(), 0);
}

TEST(Schema, FailedCreateOrUpgradeLeavesThePreviousVersion)
{
    {
        // A version-0 file that already holds a table the create step needs: the step fails.
        QTemporaryDir dir;
        {
            auto db = AppDatabase::openAt(fileIn(dir) + QStringLiteral(".x"), AppDatabase::Mode::Inline);
            // Attaching a path that does not exist creates an empty database there, with version
            // 0. That is how the file gets a customers table without openAt ever having seen it.
            db->execute(QStringLiteral("ATTACH DATABASE ? AS target"), {fileIn(dir)});
            db->execute(QStringLiteral("CREATE TABLE target.customers (legacy TEXT)"));
            db->execute(QStringLiteral("DETACH DATABASE target"));
        }
        // The create step takes version 0 for a new file and fails when it comes to its own
        // customers table.
        EXPECT_THROW(AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline), DatabaseError);
        auto probe = AppDatabase::openAt(fileIn(dir) + QStringLiteral(".y"), AppDatabase::Mode::Inline);
        probe->execute(QStringLiteral("ATTACH DATABASE ? AS target"), {fileIn(dir)});
        EXPECT_EQ(probe->rawQuery(QStringLiteral("PRAGMA target.user_version")).value(0).value("user_version").toInt(), 0);
        // In the order checked by the first test, four tables are created before customers,
        // auth_session among them. Finding only the old table here shows that those were rolled
        // back together with the failed statement.
        const Rows tables = probe->rawQuery(QStringLiteral("SELECT name FROM target.sqlite_master"));
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables.first().value("name").toString(), QStringLiteral("customers"));
    }
    {
        // A version-1 file that somehow already has auth_session: the upgrade fails, version stays 1.
        QTemporaryDir dir;
        // The upgrade from version 1 adds auth_session, so a table of that name already in the
        // file makes it fail.
        writeOldFile(fileIn(dir), 1, /*withAuthSession=*/true);
        EXPECT_THROW(AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline), DatabaseError);
        auto probe = AppDatabase::openAt(fileIn(dir) + QStringLiteral(".y"), AppDatabase::Mode::Inline);
        probe->execute(QStringLiteral("ATTACH DATABASE ? AS target"), {fileIn(dir)});
        // Had the version been raised in spite of the failure, the next open would take the file
        // for an upgraded one.
        EXPECT_EQ(probe->rawQuery(QStringLiteral("PRAGMA target.user_version")).value(0).value("user_version").toInt(), 1);
    }
}

TEST(Schema, ATextFileIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    QFile text(fileIn(dir));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The line is 33 bytes long, and 200 of them make 6600. That is far more than SQLite's
    // 100-byte header, so the file is refused for what it contains and not for being too short.
    const QByteArray content = QByteArray("shopping list: tent, stove, lamp\n").repeated(200);
    text.write(content);
    text.close();
    try {
        // In Threaded mode too, the error has to come out of openAt itself and not wait for the
        // first call of run.
        AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Threaded);
        FAIL() << "a text file must not open";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.what();
    }
    EXPECT_EQ(readAll(fileIn(dir)), content);
}

TEST(AppDatabase, RunExecutesOnTheDatabaseThreadAndCarriesErrors)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Threaded);
    EXPECT_FALSE(db->isOnDatabaseThread());
    QThread* const caller = QThread::currentThread();
    // Two separate checks: the database's own answer and the actual thread, compared with the one
    // that called run. result() below waits for the function to finish, so the captured pointer is
    // all that has to outlive this statement.
    auto onThread = db->run([caller](AppDatabase& d) {
        return d.isOnDatabaseThread() && QThread::currentThread() != caller;
    });
    EXPECT_TRUE(onThread.result());

    auto count = db->run([](AppDatabase& d) {
        return d.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM agreement_templates")).value(0).value("n").toInt();
    });
    EXPECT_EQ(count.result(), 1);

    // The statement fails on the database thread, where no caller could catch it; the error
    // travels in the returned future instead.
    auto failing = db->run([](AppDatabase& d) { return d.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")); });
    try {
        // Waiting on a future that holds an exception throws it again here, on the calling thread,
        // with its type kept, so the handler below can catch a DatabaseError.
        failing.waitForFinished();
        FAIL() << "the error must reach the caller";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.what();
    }
}

TEST(Transaction, CommitsOrRollsBackEverything)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // Counts afresh at each call, so the checks below see the table as it is after each
    // transaction has ended.
    const auto customers = [&] { return db->rawQuery(QStringLiteral("SELECT id FROM customers")).size(); };
    {
        Transaction txn(*db);
        txn.insert(QStringLiteral("customers"), {{"id", "a"}, {"name", "A"}, {"created_at", "2025-01-01"}});
        txn.commit();
    }
    EXPECT_EQ(customers(), 1);
    try {
        Transaction txn(*db);
        txn.insert(QStringLiteral("customers"), {{"id", "b"}, {"name", "B"}, {"created_at", "2025-01-01"}});
        // The row b is already inserted when this one fails on the existing id a, and commit is
        // never reached. Leaving the block destroys the transaction and undoes b as well, so the
        // count stays at 1 instead of going to 2.
        txn.insert(QStringLiteral("customers"), {{"id", "a"}, {"name", "dup"}, {"created_at", "2025-01-01"}});
        txn.commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(customers(), 1);
    { Transaction forgotten(*db); forgotten.execute(QStringLiteral("DELETE FROM customers")); }
    // No error happened this time: a transaction that goes out of scope without commit is undone,
    // so the deleted customer is back.
    EXPECT_EQ(customers(), 1);
    // The connection is usable again after a rollback.
    Transaction again(*db);
    again.commit();
    // The first commit ended the transaction, and a second one on the same object is reported as
    // an error rather than passed over.
    EXPECT_THROW(again.commit(), DatabaseError);
}

TEST(Executor, ReplaceAndIgnoreConflictRules)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    db->insert(QStringLiteral("auth_session"), {{"id", 1}, {"user_json", "{\"a\":1}"}});
    // Without a conflict rule, a second row with the same key is an error.
    EXPECT_THROW(db->insert(QStringLiteral("auth_session"), {{"id", 1}, {"user_json", "x"}}), DatabaseError);
    // Ignore drops the new row without an error, and Replace on the next line puts the new row in
    // place of the old one. Only the text written by Replace may remain, in a single row.
    db->insert(QStringLiteral("auth_session"), {{"id", 1}, {"user_json", "ignored"}}, ConflictRule::Ignore);
    db->insert(QStringLiteral("auth_session"), {{"id", 1}, {"user_json", "{\"b\":2}"}}, ConflictRule::Replace);
    const Rows rows = db->query(QStringLiteral("auth_session"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("user_json").toString(), QStringLiteral("{\"b\":2}"));
    // Values are bound, never spliced into the statement.
    const QString hostile = QStringLiteral("x'); DROP TABLE customers; --");
    // If this text became part of the statement, its quote would end the value and the rest would
    // run as SQL, dropping the table that the next line queries.
    db->insert(QStringLiteral("customers"), {{"id", hostile}, {"name", hostile}, {"created_at", "2025-01-01"}});
    // The same text is bound as a search argument; a single match means that it was stored
    // unchanged, quotes and all.
    EXPECT_EQ(db->query(QStringLiteral("customers"), {.where = QStringLiteral("name = ?"), .whereArgs = {hostile}}).size(), 1);
}

// One row object is reused while a result is read: rows kept from it must keep their own
// values, a NULL after a value included.
TEST(Executor, RowsKeptFromAResultKeepTheirOwnValues)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    db->insert(QStringLiteral("customers"), {{"id", "a"}, {"name", "Ann"}, {"email", "ann@example.com"}, {"created_at", "2025-01-01"}});
    db->insert(QStringLiteral("customers"), {{"id", "b"}, {"name", "Bob"}, {"created_at", "2025-01-02"}});
    db->insert(QStringLiteral("customers"), {{"id", "c"}, {"name", "Cy"}, {"email", "cy@example.com"}, {"created_at", "2025-01-03"}});

    // Sorted by name, the NULL for b falls between two rows that have an email. If the reused row
    // object kept its old value at a NULL, Bob would show Ann's address. The CASE is needed
    // because an email left out on insert is stored as the column's default of empty text and not
    // as NULL.
    const QString sql = QStringLiteral("SELECT id, name, CASE WHEN id = 'b' THEN NULL ELSE email END AS email "
                                       "FROM customers ORDER BY name");
    const Rows rows = db->rawQuery(sql);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).value("email").toString(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(rows.at(1).value("email").isNull());
    EXPECT_EQ(rows.at(1).value("name").toString(), QStringLiteral("Bob"));
    EXPECT_EQ(rows.at(2).value("id").toString(), QStringLiteral("c"));

    QStringList seen;
    // The callback copies what it needs into text while it has the row. A NULL becomes an empty
    // string there, which gives "Bob=" with nothing after the sign.
    db->forEachRow(sql, {}, [&seen](const Row& row) {
        seen << row.value("name").toString() + QLatin1Char('=') + row.value("email").toString();
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ann=ann@example.com"), QStringLiteral("Bob="), QStringLiteral("Cy=cy@example.com")}));
}

// Gives each file store test its own empty documents folder, so files and blockers left by one
// test cannot affect another.
class FileStore : public ::testing::Test {
protected:
    void SetUp() override { documents = test::TempHome::freshDocumentsFolder(); }
    // The folder under which the tests expect Tallimor and its files folder; the path functions
    // take no folder, so this is what their answers are compared with.
    QString documents;
};

TEST_F(FileStore, FoldersAreCreatedInTheDocumentsFolder)
{
    // Asking for the path is enough to create the application folder, as the next check shows; the
    // files folder is made in the same way when its path is asked for.
    EXPECT_EQ(databaseFilePath(), documents + QStringLiteral("/Tallimor/tallimor.db"));
    EXPECT_TRUE(QDir(documents + QStringLiteral("/Tallimor")).exists());
    EXPECT_EQ(filesDirPath(), documents + QStringLiteral("/Tallimor/files"));
    EXPECT_TRUE(QDir(filesDirPath()).exists());
}

TEST_F(FileStore, SaveFileBytesReplacesAndAnswersTheSamePath)
{
    const QString first = saveFileBytes(QStringLiteral("sig-a1.png"), QByteArray("one"));
    // The second save uses the same name with other content. The file must then hold "two!" alone,
    // so the save neither appends nor picks a new name.
    const QString second = saveFileBytes(QStringLiteral("sig-a1.png"), QByteArray("two!"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, filesDirPath() + QStringLiteral("/sig-a1.png"));
    EXPECT_EQ(readAll(second), QByteArray("two!"));
}

TEST_F(FileStore, SaveFileBytesRefusesNamesThatPickAFolder)
{
    // The list covers steps upwards, subfolders with either kind of slash, the two dot names, an
    // empty name and an absolute path. The backslash is an ordinary character in file names
    // outside Windows, yet it is refused on every platform.
    for (const char* name : {"../escape.png", "a/b.png", "..", ".", "", "..\\x.png", "/etc/passwd"})
        EXPECT_THROW(saveFileBytes(QString::fromLatin1(name), QByteArray("x")), FileStoreError) << name;
    // Seen from the files folder, "../escape.png" would land in Tallimor, so that is where a file
    // written in spite of the error would be.
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/Tallimor/escape.png")));
}

// A path read from the shop's file is followed only into this shop's files folder; a shop
// restored or moved elsewhere finds its file there by name.
TEST_F(FileStore, AStoredPathIsFollowedOnlyIntoThisFilesFolder)
{
    const QString files = filesDirPath();
    const QString ours = saveFileBytes(QStringLiteral("sig-a1.png"), QByteArray("ours"));
    saveFileBytes(QStringLiteral("sig-b2.png"), QByteArray("other"));
    // Another computer's shop, and a file outside any files folder, both still on this disk.
    const QString elsewhere = documents + QStringLiteral("/Old home/Tallimor/files");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Opening for writing creates an empty file, which is closed at the end of the statement. It
    // exists and has the same name as ours, so following the stored path by mistake would give a
    // real but wrong file.
    ASSERT_TRUE(QFile(elsewhere + QStringLiteral("/sig-a1.png")).open(QIODevice::WriteOnly));
    const QString secret = documents + QStringLiteral("/secret.png");
    ASSERT_TRUE(QFile(secret).open(QIODevice::WriteOnly));
    // Both links lie inside the files folder and lead out of it. One is reached through a stored
    // path and the other by name, as each way has to check where the file really is.
    ASSERT_TRUE(QFile::link(secret, files + QStringLiteral("/link.png")));
    ASSERT_TRUE(QFile::link(secret, files + QStringLiteral("/sig-l3.png")));

    struct Case {
        // Printed when the case fails, since all the cases run in one loop.
        const char* what;
        // The path as a database might hold it; it is tried before the name.
        QString stored;
        // The name to look for in this shop's files folder when the stored path is not followed.
        QString name;
        // The file expected as the answer, or an empty string when neither the path nor the name
        // may lead to one.
        QString found;
    };
    // A stored path counts only if it names an existing file that really lies in the files folder;
    // otherwise the name is tried under the same limits. For example, files plus
    // "/../../secret.png" goes up from Tallimor/files to the documents folder, where secret.png
    // does exist. It is therefore refused for its place and not for being absent, and the name
    // then finds sig-a1.png.
    const Case cases[] = {
        {"the path this computer wrote", ours, QStringLiteral("sig-a1.png"), ours},
        {"a file of this folder under another name", files + QStringLiteral("/sig-b2.png"), QStringLiteral("sig-a1.png"),
         files + QStringLiteral("/sig-b2.png")},
        {"no stored path", QString(), QStringLiteral("sig-a1.png"), ours},
        {"a path relative to wherever the program runs", QStringLiteral("sig-b2.png"), QStringLiteral("sig-a1.png"), ours},
        {"the signing computer's files folder, still on this disk", elsewhere + QStringLiteral("/sig-a1.png"),
         QStringLiteral("sig-a1.png"), ours},
        {"the signing computer's path, not on this disk", QStringLiteral("/home/sam/Documents/Tallimor/files/sig-a1.png"),
         QStringLiteral("sig-a1.png"), ours},
        {"a file outside any files folder", secret, QStringLiteral("sig-a1.png"), ours},
        {"out of this folder by \"..\"", files + QStringLiteral("/../../secret.png"), QStringLiteral("sig-a1.png"), ours},
        {"out of this folder by a link", files + QStringLiteral("/link.png"), QStringLiteral("sig-a1.png"), ours},
        {"a missing file of this folder", files + QStringLiteral("/sig-zz.png"), QStringLiteral("sig-a1.png"), ours},
        {"nothing by either", elsewhere + QStringLiteral("/sig-a1.png"), QStringLiteral("sig-none.png"), QString()},
        {"a name that leads out", QString(), QStringLiteral("../secret.png"), QString()},
        {"a name whose file is a link out", QString(), QStringLiteral("sig-l3.png"), QString()},
        {"a name that is a folder", QString(), QStringLiteral("."), QString()},
    };
    // The expected path is made canonical because the temporary folder may itself be reached
    // through a link, and plain text would then differ for the same file. An empty expectation
    // stays an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(filesFolderFile(c.stored, c.name), c.found.isEmpty() ? QString() : QFileInfo(c.found).canonicalFilePath())
            << c.what;
}

TEST_F(FileStore, AnUnusableFolderIsReported)
{
    // A file where the application folder should be: it cannot be created (true even for root).
    QFile blocker(documents + QStringLiteral("/Tallimor"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The error comes from asking for the path, before any database is opened.
    EXPECT_THROW(databaseFilePath(), FileStoreError);
}

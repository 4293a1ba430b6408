/*
 * Checks that the database file AppDatabase creates or upgrades agrees with the table descriptions
 * in schema and with the record types. One helper puts a described column into a line of text and
 * another does the same with what SQLite reports, so whole tables are compared as strings. CHECK
 * conditions are looked up in the stored table statement instead. A new file and an upgraded one
 * go through the same comparison, and the last two tests store rows to see the defaults and
 * constraints at work.
 */
#include "data/app_database.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/models/record_table.h"
#include "data/models/reservation.h"
#include "data/models/reservation_item.h"
#include "data/schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallimor;
using schema::ColumnSpec;
using schema::TableSpec;

namespace {

// The path is the same for every call with one directory, so a second open finds the file the
// first one left.
QString fileIn(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("tallimor.db")); }

// A column as SQLite's table_info and foreign_key_list describe it.
QString described(const ColumnSpec& column)
{
    // "-" means no default and must match what describedInFile writes for NULL. SQLite reports a
    // default as SQL text, so a string keeps its quotes: abc becomes 'abc', while the number 0
    // stays 0.
    QString dflt = QStringLiteral("-");
    if (column.defaultValue.typeId() == QMetaType::QString)
        dflt = QStringLiteral("'%1'").arg(column.defaultValue.toString());
    else if (column.defaultValue.isValid())
        dflt = QString::number(column.defaultValue.toLongLong());
    // The fields are name, type, not-null flag, default and key flag, with the flags as 1 or 0. A
    // primary key is expected with not-null 0, because table_info reports only a declared NOT
    // NULL. A required column "name" of type TEXT without a default reads "name TEXT 1 - 0".
    QString text = QStringLiteral("%1 %2 %3 %4 %5").arg(column.name, schema::sqliteType(column.kind))
                       .arg(!column.nullable && !column.primaryKey).arg(dflt).arg(column.primaryKey);
    // A reference is expected to point at the column id. NO ACTION is what SQLite reports for a
    // key without a delete rule.
    if (!column.references.isEmpty())
        text += QStringLiteral(" >%1.id %2").arg(column.references, column.cascade ? "CASCADE" : "NO ACTION");
    return text;
}

QStringList describedInFile(Executor& db, const QString& table)
{
    // table_info leaves foreign keys out, so they are read first and kept by column name, to be
    // added to the column's line below.
    QHash<QString, QString> references;
    for (const Row& key : db.rawQuery(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table)))
        references.insert(key.value("from").toString(), QStringLiteral(" >%1.%2 %3").arg(key.value("table").toString(),
                                                                                    key.value("to").toString(),
                                                                                    key.value("on_delete").toString()));
    QStringList columns;
    for (const Row& c : db.rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        const QVariant dflt = c.value("dflt_value");
        const QString name = c.value("name").toString();
        // The fields stand in the same order as in described(). A column without a foreign key
        // gets an empty string from references, so nothing is added to its line.
        columns << QStringLiteral("%1 %2 %3 %4 %5").arg(name, c.value("type").toString(), c.value("notnull").toString(),
                                                        dflt.isNull() ? QStringLiteral("-") : dflt.toString(),
                                                        c.value("pk").toString())
                       + references.value(name);
    }
    return columns;
}

// Every table the program describes, the booking tables with the others.
QList<TableSpec> describedTables()
{
    QList<TableSpec> all = schema::tables();
    all.append(schema::bookingTables());
    return all;
}

// The conditions a table's statement in the file holds, as its description gives them:
// table_info does not show them.
void expectFileHoldsTheChecks(Executor& db, const TableSpec& table)
{
    // sqlite_master keeps the text of the CREATE TABLE statement. If the table is missing, the
    // text is empty and every expected condition fails below.
    const QString sql = db.rawQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table.name})
                            .value(0).value(QStringLiteral("sql")).toString();
    QStringList checks = table.checks;
    for (const ColumnSpec& column : table.columns) {
        if (!column.check.isEmpty())
            checks << column.check;
    }
    // The text is matched character for character, so a condition that means the same but is
    // spelled differently in the file fails.
    for (const QString& check : checks)
        EXPECT_TRUE(sql.contains(QStringLiteral("CHECK (%1)").arg(check))) << sql.toStdString() << " lacks " << check.toStdString();
}

// Every described table in the file, with the columns its description and the added
// columns give, in their order, and its checks.
void expectFileFollowsTheTables(Executor& db)
{
    for (const TableSpec& table : describedTables()) {
        expectFileHoldsTheChecks(db, table);
        QStringList expected;
        for (const ColumnSpec& column : table.columns)
            expected << ::described(column);
        // Further columns are expected after the table's own, in the order of the list, so a file
        // with the right columns in another order fails. Columns already marked as added in the
        // description would otherwise be expected twice.
        for (const schema::AddedColumn& added : schema::addedColumns()) {
            if (added.table == table.name && !added.column.added) // the others are in the table already
                expected << ::described(added.column);
        }
        EXPECT_EQ(describedInFile(db, table.name).join(u'\n'), expected.join(u'\n')) << table.name.toStdString();
    }
}

} // namespace

TEST(RecordTables, ANewFileFollowsTheTables)
{
    // dir is declared before the database, so the database is destroyed first and the directory is
    // removed after it.
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    expectFileFollowsTheTables(*db);
}

TEST(RecordTables, AnUpgradedVersionOneFileFollowsTheTables)
{
    QTemporaryDir dir;
    {
        // A file as a version-1 program left it: no account table, no bookings, no invoice
        // tax rate, and none of the columns the tables mark as added.
        auto old = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
        old->execute(QStringLiteral("DROP TABLE auth_session"));
        // The lines go before the reservations they refer to.
        old->execute(QStringLiteral("DROP TABLE reservation_items"));
        old->execute(QStringLiteral("DROP TABLE reservations"));
        // The loop below must not meet this column again, since dropping a column that is already
        // gone is an error.
        old->execute(QStringLiteral("ALTER TABLE invoices DROP COLUMN tax_rate_bps"));
        // Only schema::tables() is walked: the booking tables were dropped whole, and altering
        // them would fail.
        for (const TableSpec& table : schema::tables()) {
            for (const ColumnSpec& column : table.columns) {
                if (column.added)
                    old->execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table.name, column.name));
            }
        }
        // The first open wrote a current file, so the version has to be set back by hand for the
        // next open to treat it as an old one.
        old->execute(QStringLiteral("PRAGMA user_version = 1"));
    }
    // The inner block has ended and closed the first database, so this open works from the file
    // alone.
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    expectFileFollowsTheTables(*db);
}

// A row given only what the program always writes reads back, through the table's reader,
// as a record made with no values: the file's defaults are the record's own.
TEST(RecordTables, TheFileDefaultsAreTheRecordDefaults)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    // Inserts one row with as few columns as possible, reads it back as a record and compares
    // every field with the blank record it came from. It works for any record type that has
    // table() and fromMap().
    const auto check = [&db](const auto& table, auto blank) {
        Row given;
        for (const auto& field : table.fields()) {
            // These fields cannot be left to the file: those that are needed, those ruled to have
            // no default, and dates that may not be null. Everything else stays out of the row, so
            // that the column default fills it.
            if (field.needed() || (field.rules & NoDefault) || (field.kind == schema::ColumnKind::Date && !field.nullable))
                given.insert(QString::fromLatin1(field.name), field.write(blank));
        }
        // With foreign keys off, a row is accepted or refused on its own columns, whether or not
        // the rows it names exist.
        db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db->insert(table.name(), given);
        const auto read = decltype(blank)::fromMap(db->query(table.name()).value(0));
        // Both sides are compared in their stored form, and a failure names the table and the
        // column.
        for (const auto& field : table.fields())
            EXPECT_EQ(field.write(read), field.write(blank)) << table.name().toStdString() << "." << field.name;
    };
    // Only ids, references and dates are set on these records. The other members keep the values
    // the type starts with, which are what the file's defaults are compared with.
    InventoryItem item;
    item.id = QStringLiteral("i1");
    item.createdAt = item.updatedAt = LocalDateTime(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
    check(InventoryItem::table(), item);
    Customer customer;
    customer.id = QStringLiteral("c1");
    customer.createdAt = item.createdAt;
    check(Customer::table(), customer);
    Reservation reservation;
    reservation.id = QStringLiteral("r1");
    reservation.customerId = customer.id;
    reservation.firstDay = QDate(2025, 3, 8);
    reservation.lastDay = QDate(2025, 3, 10);
    reservation.createdAt = reservation.updatedAt = item.createdAt;
    check(Reservation::table(), reservation);
    ReservationItem line;
    line.id = QStringLiteral("l1");
    line.reservationId = reservation.id;
    line.itemId = item.id;
    check(ReservationItem::table(), line);
}

// What the booking tables' descriptions ask of a row, the file refuses without it: days in
// order, at least one unit, and a line that goes with its reservation.
TEST(RecordTables, TheFileKeepsTheBookingRules)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    const LocalDateTime at(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
    // The item and the customer are stored first, so that the refusals below come from the days
    // and the quantity and not from a row that is missing.
    InventoryItem item;
    item.id = QStringLiteral("i1");
    item.name = QStringLiteral("Tent");
    item.createdAt = item.updatedAt = at;
    db->insert(QStringLiteral("inventory_items"), item.toMap());
    Customer customer;
    customer.id = QStringLiteral("c1");
    customer.name = QStringLiteral("Ada");
    customer.createdAt = at;
    db->insert(QStringLiteral("customers"), customer.toMap());

    Reservation reservation;
    reservation.id = QStringLiteral("r1");
    reservation.customerId = customer.id;
    reservation.firstDay = QDate(2025, 3, 10);
    reservation.lastDay = QDate(2025, 3, 8);
    reservation.createdAt = reservation.updatedAt = at;
    EXPECT_ANY_THROW(db->insert(QStringLiteral("reservations"), reservation.toMap()));
    // A booking for a single day is allowed: the last day may equal the first but not come before
    // it. The refused insert left no row, so the id r1 is still free.
    reservation.lastDay = reservation.firstDay;
    db->insert(QStringLiteral("reservations"), reservation.toMap());
    EXPECT_EQ(Reservation::fromMap(db->query(QStringLiteral("reservations")).value(0)), reservation);

    // A quantity of 0 is just below the least allowed. The same line goes in once it is 2.
    ReservationItem line{QStringLiteral("l1"), reservation.id, item.id, item.name, 0};
    EXPECT_ANY_THROW(db->insert(QStringLiteral("reservation_items"), line.toMap()));
    line.quantity = 2;
    db->insert(QStringLiteral("reservation_items"), line.toMap());
    EXPECT_EQ(ReservationItem::fromMap(db->query(QStringLiteral("reservation_items")).value(0)), line);

    // Only the reservation is removed here. Its line goes by the cascade, which SQLite carries out
    // only while foreign keys are enforced on the connection.
    db->remove(QStringLiteral("reservations"), QStringLiteral("id = ?"), {reservation.id});
    EXPECT_TRUE(db->query(QStringLiteral("reservation_items")).isEmpty());
}

#include "data/app_database.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/models/record_table.h"
#include "data/schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallimor;
using schema::ColumnSpec;
using schema::TableSpec;

namespace {

QString fileIn(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("tallimor.db")); }

// A column as SQLite's table_info and foreign_key_list describe it.
QString described(const ColumnSpec& column)
{
    QString dflt = QStringLiteral("-");
    if (column.defaultValue.typeId() == QMetaType::QString)
        dflt = QStringLiteral("'%1'").arg(column.defaultValue.toString());
    else if (column.defaultValue.isValid())
        dflt = QString::number(column.defaultValue.toLongLong());
    QString text = QStringLiteral("%1 %2 %3 %4 %5").arg(column.name, schema::sqliteType(column.kind))
                       .arg(!column.nullable && !column.primaryKey).arg(dflt).arg(column.primaryKey);
    if (!column.references.isEmpty())
        text += QStringLiteral(" >%1.id %2").arg(column.references, column.cascade ? "CASCADE" : "NO ACTION");
    return text;
}

QStringList describedInFile(Executor& db, const QString& table)
{
    QHash<QString, QString> references;
    for (const Row& key : db.rawQuery(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table)))
        references.insert(key.value("from").toString(), QStringLiteral(" >%1.%2 %3").arg(key.value("table").toString(),
                                                                                    key.value("to").toString(),
                                                                                    key.value("on_delete").toString()));
    QStringList columns;
    for (const Row& c : db.rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        const QVariant dflt = c.value("dflt_value");
        const QString name = c.value("name").toString();
        columns << QStringLiteral("%1 %2 %3 %4 %5").arg(name, c.value("type").toString(), c.value("notnull").toString(),
                                                        dflt.isNull() ? QStringLiteral("-") : dflt.toString(),
                                                        c.value("pk").toString())
                       + references.value(name);
    }
    return columns;
}

// Every described table in the file, with the columns its description and the added
// columns give, in their order.
void expectFileFollowsTheTables(Executor& db)
{
    for (const TableSpec& table : schema::tables()) {
        QStringList expected;
        for (const ColumnSpec& column : table.columns)
            expected << ::described(column);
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
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    expectFileFollowsTheTables(*db);
}

TEST(RecordTables, AnUpgradedVersionOneFileFollowsTheTables)
{
    QTemporaryDir dir;
    {
        // A file as a version-1 program left it: no account table, no invoice tax rate, and
        // none of the columns the tables mark as added.
        auto old = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
        old->execute(QStringLiteral("DROP TABLE auth_session"));
        old->execute(QStringLiteral("ALTER TABLE invoices DROP COLUMN tax_rate_bps"));
        for (const TableSpec& table : schema::tables()) {
            for (const ColumnSpec& column : table.columns) {
                if (column.added)
                    old->execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table.name, column.name));
            }
        }
        old->execute(QStringLiteral("PRAGMA user_version = 1"));
    }
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    expectFileFollowsTheTables(*db);
}

// A row given only what the program always writes reads back, through the table's reader,
// as a record made with no values: the file's defaults are the record's own.
TEST(RecordTables, TheFileDefaultsAreTheRecordDefaults)
{
    QTemporaryDir dir;
    auto db = AppDatabase::openAt(fileIn(dir), AppDatabase::Mode::Inline);
    const auto check = [&db](const auto& table, auto blank) {
        Row given;
        for (const auto& field : table.fields()) {
            if (field.needed() || (field.rules & NoDefault) || (field.kind == schema::ColumnKind::Date && !field.nullable))
                given.insert(QString::fromLatin1(field.name), field.write(blank));
        }
        db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db->insert(table.name(), given);
        const auto read = decltype(blank)::fromMap(db->query(table.name()).value(0));
        for (const auto& field : table.fields())
            EXPECT_EQ(field.write(read), field.write(blank)) << table.name().toStdString() << "." << field.name;
    };
    InventoryItem item;
    item.id = QStringLiteral("i1");
    item.createdAt = item.updatedAt = LocalDateTime(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
    check(InventoryItem::table(), item);
    Customer customer;
    customer.id = QStringLiteral("c1");
    customer.createdAt = item.createdAt;
    check(Customer::table(), customer);
}

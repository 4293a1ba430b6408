/*
 * Renders table and column descriptions as SQLite statements. Creating a table and adding a column
 * share columnSql, so a column is declared alike in a new file and in an older one that gains it.
 * Names, checks and referenced tables go into the SQL as they stand; only default values are
 * quoted.
 */
#include "data/schema_columns.h"

#include <QStringList>

namespace tallimor::schema {
namespace {

QString literal(const QVariant& value)
{
    // A quote inside the text is doubled, so it's becomes 'it''s'. Any other type is written as an
    // integer.
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    return QString::number(value.toLongLong());
}

QString columnSql(const ColumnSpec& column)
{
    // A primary key takes precedence over nullable and gets no NOT NULL. An Integer key named id
    // with the check "id = 1" gives "id INTEGER PRIMARY KEY CHECK (id = 1)". cascade has no effect
    // without references.
    QString sql = column.name + QLatin1Char(' ') + sqliteType(column.kind);
    if (column.primaryKey)
        sql += QLatin1String(" PRIMARY KEY");
    else if (!column.nullable)
        sql += QLatin1String(" NOT NULL");
    if (!column.check.isEmpty())
        sql += QLatin1String(" CHECK (") + column.check + QLatin1Char(')');
    if (column.defaultValue.isValid())
        sql += QLatin1String(" DEFAULT ") + literal(column.defaultValue);
    if (!column.references.isEmpty()) {
        sql += QLatin1String(" REFERENCES ") + column.references + QLatin1String("(id)");
        if (column.cascade)
            sql += QLatin1String(" ON DELETE CASCADE");
    }
    return sql;
}

// The columns, then the checks on the whole row.
QString definitions(const TableSpec& table)
{
    QStringList parts;
    for (const ColumnSpec& column : table.columns)
        parts << columnSql(column);
    // SQLite accepts table constraints only after the last column.
    for (const QString& check : table.checks)
        parts << QLatin1String("CHECK (") + check + QLatin1Char(')');
    return parts.join(QLatin1String(", "));
}

} // namespace

QString sqliteType(ColumnKind kind)
{
    // Without a default case, the compiler can warn when a new kind is not handled here.
    switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::Money:
    case ColumnKind::Flag:
        return QStringLiteral("INTEGER");
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Day:
    case ColumnKind::Name:
        break;
    }
    return QStringLiteral("TEXT");
}

QString sqliteCreateTable(const TableSpec& table)
{
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, definitions(table));
}

QString sqliteCreateTableIfMissing(const TableSpec& table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table.name, definitions(table));
}

// SQLite refuses to add a primary key this way, or a NOT NULL column without a default.
QString sqliteAddColumn(const QString& table, const ColumnSpec& column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnSql(column));
}

} // namespace tallimor::schema

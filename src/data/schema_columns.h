#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tallimor::schema {

// What a column holds, in words any SQL dialect can render: SQLite stores Text, Date, Day
// and Name as TEXT and Integer, Money and Flag as INTEGER; another dialect picks its own types.
enum class ColumnKind {
    Text,
    Integer, // a count or number
    Money,   // whole cents
    Flag,    // 0 or 1
    Date,    // ISO-8601 text
    Day,     // a calendar day, "YYYY-MM-DD" text
    Name,    // an enum member's stored name
};

// One column of a table, as the file declares it.
struct ColumnSpec {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool primaryKey = false;
    bool nullable = false;
    QVariant defaultValue; // invalid: no default; a string or an integer otherwise
    QString check;         // a condition on the row, in plain SQL ("id = 1")
    QString references;    // the table whose id this column holds
    bool cascade = false;  // the row goes with the row it references
    // Arrived after its table, without a new version: a new file has it from the start and
    // an older one gains it at open. Nullable or with a default, and after the columns
    // that were there before it.
    bool added = false;
};

// A NOT NULL column without a default or key; the rest is set by name.
inline ColumnSpec columnOf(const QString& name, ColumnKind kind)
{
    ColumnSpec column;
    column.name = name;
    column.kind = kind;
    return column;
}

struct TableSpec {
    QString name;
    QList<ColumnSpec> columns;
    QStringList checks; // conditions on the whole row, in plain SQL ("last_day >= first_day")
};

// The CREATE TABLE statement of `table` in SQLite's dialect, as the file stores it.
QString sqliteCreateTable(const TableSpec& table);
// The same, leaving a table already in the file as it is.
QString sqliteCreateTableIfMissing(const TableSpec& table);
// The ALTER TABLE statement that adds `column` to `table`.
QString sqliteAddColumn(const QString& table, const ColumnSpec& column);
// The type SQLite declares for a column of `kind`.
QString sqliteType(ColumnKind kind);

} // namespace tallimor::schema

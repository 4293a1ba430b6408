#pragma once
#include "data/result_row.h"

#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace tallimor {

// One prepared statement on a connection, finalised when it goes. Every failure throws
// DatabaseError with SQLite's own message and extended result code.
class SqliteStatement final : public ResultRow {
public:
    SqliteStatement(sqlite3* connection, const QString& sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(const QVariantList& args);
    // Moves to the next row: true while there is one.
    bool step();

    // The current row, between a step() that answered true and the next.
    int columnCount() const override { return m_columnCount; }
    QString columnName(int column) const override;
    Kind kind(int column) const override;
    qint64 integer(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;
    QVariant value(int column) const override;

private:
    bool holds(int column) const { return column >= 0 && column < m_columnCount; }
    // SQLite's type of the column's value; the read rules ask for it before the value, so
    // the last answer is kept for the current row.
    int typeOf(int column) const;

    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
    int m_columnCount = 0;
    mutable int m_typedColumn = -1;
    mutable int m_type = 0;
};

} // namespace tallimor

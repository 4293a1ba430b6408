#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace tallimor {

// One row of a result while it is being read: values by column position, converted only
// when asked. A row handed to a visitor is valid during that visit only.
class ResultRow {
public:
    // What the read rules tell apart; SQLite's REAL and BLOB (and, in a hand-built row, any
    // other type) are neither integer nor text to them.
    enum class Kind { Null, Integer, Text, Other };

    virtual ~ResultRow() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // A column outside the row (a position of -1: the result has no such column) is NULL.
    virtual Kind kind(int column) const = 0;
    // The value of an Integer column.
    virtual qint64 integer(int column) const = 0;
    // The value as text, whatever its kind: a null QString for NULL and only for NULL, so
    // the read rules need not ask for the kind first.
    virtual QString text(int column) const = 0;
    // The same text as UTF-8 bytes (empty for NULL), valid until the next read from this
    // row: enum names and dates are read from it without making a QString first.
    virtual QByteArrayView utf8(int column) const = 0;
    virtual QVariant value(int column) const = 0;

    // The position of the column named `name`, or -1.
    int indexOf(QLatin1String name) const;
};

} // namespace tallimor

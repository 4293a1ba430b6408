#pragma once
#include "data/executor.h"

#include <QLatin1String>
#include <QVarLengthArray>
#include <optional>
#include <span>

namespace tallimor {

// A column a record reads: where it stands in the result (-1: absent) and its name, for
// the messages of rows that cannot be read.
struct Column {
    int position = -1;
    const char* name = ""; // small enough to travel in registers
};

// Where a record's columns stand in one result, found by name once per statement, so
// reading each row is a look-up by position. The names are literals (NUL-terminated).
class ColumnPositions {
public:
    ColumnPositions(std::span<const QLatin1String> names, const ResultRow& row);

    // The record's column number `column` (its place in `names`).
    Column operator[](int column) const { return {m_positions[column], m_names[column].data()}; }

private:
    std::span<const QLatin1String> m_names;
    QVarLengthArray<int, 24> m_positions;
};

// Reads the rows of one result into records of type `Record`, which provides
// `static std::span<const QLatin1String> columns()` and
// `static Record fromRow(const ResultRow&, const ColumnPositions&)`.
template <typename Record>
class RecordReader {
public:
    Record operator()(const ResultRow& row)
    {
        if (!m_positions)
            m_positions.emplace(Record::columns(), row);
        return Record::fromRow(row, *m_positions);
    }

private:
    std::optional<ColumnPositions> m_positions;
};

// A row already read into a column-name → value hash, seen as a result row.
class HashRow final : public ResultRow {
public:
    explicit HashRow(const Row& row);

    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.at(column); }
    Kind kind(int column) const override;
    qint64 integer(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;
    QVariant value(int column) const override;

private:
    const QVariant* at(int column) const;

    mutable QByteArray m_utf8; // the bytes utf8() answered last

    QStringList m_names;
    QVariantList m_values;
};

// One record read from a hash, with the same rules as a listing.
template <typename Record>
Record readRecord(const Row& row)
{
    return RecordReader<Record>()(HashRow(row));
}

} // namespace tallimor

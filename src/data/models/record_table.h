#pragma once
#include "data/models/column_positions.h"
#include "data/models/row_reader.h"
#include "data/schema_columns.h"

#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// A record's columns, each described once: its name, what the file asks of it and how a
// spreadsheet names it. The reader, the writer, the CREATE TABLE column list and the CSV
// fields all follow from that one list. A column's C++ member gives its kind and whether
// it may be NULL; the record's own default (`QString condition = "Good"`) is the file's
// default and what a missing value reads as.
namespace tallimor {

enum ColumnRule : unsigned {
    Plain = 0,
    Key = 1u << 0,       // the primary key
    Needed = 1u << 1,    // a row without it cannot be read (a text key and a reference always are)
    NoDefault = 1u << 2, // the program always writes it, so the file gives no default
    Added = 1u << 3,     // arrived after version 2: an older file gains it at open (schema::ColumnSpec::added)
};

// How a spreadsheet names a column: exported under `label`; imported (where `imported`)
// from a column headed by the label or one of `otherNames` ("|" between them).
struct CsvColumn {
    const char* label = nullptr; // nullptr: not in spreadsheets
    const char* otherNames = "";
    bool exported = true;
    bool imported = true;
    bool required = false; // an imported row without it is refused
    int bound = 0;         // text: the most characters an imported cell may hold
};

// One choice of an enum column: its stored name and the label people see.
struct ColumnChoice {
    QString name;
    QString label;
};

template <typename Record>
struct Field {
    const char* name = "";
    schema::ColumnKind kind = schema::ColumnKind::Text;
    bool nullable = false;
    unsigned rules = Plain;
    const char* storedDefault = nullptr; // a text default of the file's own, where the record's differs
    const char* references = nullptr;    // the table whose id the column holds
    bool cascade = false;
    const char* check = nullptr;
    CsvColumn csv;
    void (*read)(Record&, const ResultRow&, Column, const Field&) = nullptr;
    QVariant (*write)(const Record&) = nullptr;
    void (*assign)(Record&, const QVariant& stored) = nullptr; // from the stored form
    QList<ColumnChoice> (*choices)() = nullptr;                // an enum column's members

    bool needed() const { return (rules & (Key | Needed)) || (references && !nullable); }

    constexpr Field refersTo(const char* table, bool deletedWith = false) const
    {
        Field f = *this;
        f.references = table;
        f.cascade = deletedWith;
        return f;
    }
    constexpr Field checks(const char* condition) const
    {
        Field f = *this;
        f.check = condition;
        return f;
    }
    constexpr Field storedDefaults(const char* text) const
    {
        Field f = *this;
        f.storedDefault = text;
        return f;
    }
    constexpr Field inCsv(CsvColumn spreadsheet) const
    {
        Field f = *this;
        f.csv = spreadsheet;
        return f;
    }
};

namespace columns {

template <typename T> struct MemberType;
template <typename R, typename V> struct MemberType<V R::*> {
    using Record = R;
    using Value = V;
};
template <auto M> using RecordOf = typename MemberType<decltype(M)>::Record;
template <auto M> using ValueOf = typename MemberType<decltype(M)>::Value;

template <typename V> inline constexpr bool isOptional = false;
template <typename V> inline constexpr bool isOptional<std::optional<V>> = true;

template <typename V>
constexpr schema::ColumnKind kindOf()
{
    using schema::ColumnKind;
    if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, std::optional<QString>>)
        return ColumnKind::Text;
    else if constexpr (std::is_same_v<V, qint64>)
        return ColumnKind::Integer;
    else if constexpr (std::is_same_v<V, bool>)
        return ColumnKind::Flag;
    else if constexpr (std::is_same_v<V, LocalDateTime> || std::is_same_v<V, std::optional<LocalDateTime>>)
        return ColumnKind::Date;
    else if constexpr (std::is_same_v<V, QDate>)
        return ColumnKind::Day;
    else {
        static_assert(std::is_enum_v<V>, "a column holds text, a number, a flag, a date, a day or an enum");
        return ColumnKind::Name;
    }
}

template <auto M>
void readMember(RecordOf<M>& record, const ResultRow& row, Column at, const Field<RecordOf<M>>& field)
{
    using V = ValueOf<M>;
    V& value = record.*M;
    if constexpr (std::is_same_v<V, QString>) {
        if (field.needed())
            value = read::requiredText(row, at);
        else
            value = read::text(row, at, field.storedDefault ? QString::fromUtf8(field.storedDefault) : value);
    } else if constexpr (std::is_same_v<V, std::optional<QString>>)
        value = read::optionalText(row, at);
    else if constexpr (std::is_same_v<V, qint64>)
        value = read::integer(row, at, value);
    else if constexpr (std::is_same_v<V, bool>)
        value = read::flag(row, at);
    else if constexpr (std::is_same_v<V, LocalDateTime>)
        value = field.needed() ? read::requiredDate(row, at) : read::timestamp(row, at);
    else if constexpr (std::is_same_v<V, std::optional<LocalDateTime>>)
        value = read::optionalDate(row, at);
    else if constexpr (std::is_same_v<V, QDate>)
        value = read::requiredDay(row, at); // a row without its days cannot say what it holds
    else
        value = read::member<V>(row, at);
}

template <auto M>
QVariant writeMember(const RecordOf<M>& record)
{
    using V = ValueOf<M>;
    const V& value = record.*M;
    if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, qint64>)
        return value;
    else if constexpr (std::is_same_v<V, std::optional<QString>>)
        return write::text(value);
    else if constexpr (std::is_same_v<V, bool>)
        return write::flag(value);
    else if constexpr (kindOf<V>() == schema::ColumnKind::Date)
        return write::date(value);
    else if constexpr (std::is_same_v<V, QDate>)
        return write::day(value);
    else
        return tallimor::name(value);
}

// Dates and days are never assigned from outside the file's own rows.
template <auto M>
void assignMember(RecordOf<M>& record, const QVariant& stored)
{
    using V = ValueOf<M>;
    V& value = record.*M;
    if constexpr (std::is_same_v<V, QString>)
        value = stored.toString();
    else if constexpr (std::is_same_v<V, std::optional<QString>>)
        value = stored.isNull() ? std::nullopt : std::optional<QString>(stored.toString());
    else if constexpr (std::is_same_v<V, qint64>)
        value = stored.toLongLong();
    else if constexpr (std::is_same_v<V, bool>)
        value = stored.toBool();
    else if constexpr (std::is_enum_v<V>)
        value = enumFromName<V>(stored.toString());
}

template <typename V>
QList<ColumnChoice> choicesOf()
{
    QList<ColumnChoice> choices;
    if constexpr (std::is_enum_v<V>) {
        for (const V member : enumValues<V>()) {
            if constexpr (requires { label(member); })
                choices.append({tallimor::name(member), label(member)});
            else
                choices.append({tallimor::name(member), tallimor::name(member)});
        }
    }
    return choices;
}

} // namespace columns

// A column held by member `M`: `column<&Customer::name>("name", NoDefault)`.
template <auto M>
constexpr Field<columns::RecordOf<M>> column(const char* name, unsigned rules = Plain,
                                             schema::ColumnKind kind = columns::kindOf<columns::ValueOf<M>>())
{
    using V = columns::ValueOf<M>;
    Field<columns::RecordOf<M>> field{};
    field.name = name;
    field.kind = kind;
    field.nullable = columns::isOptional<V>;
    field.rules = rules;
    field.read = &columns::readMember<M>;
    field.write = &columns::writeMember<M>;
    field.assign = &columns::assignMember<M>;
    if constexpr (std::is_enum_v<V>)
        field.choices = &columns::choicesOf<V>;
    return field;
}

// An amount in whole cents.
template <auto M>
constexpr Field<columns::RecordOf<M>> money(const char* name, unsigned rules = Plain)
{
    return column<M>(name, rules, schema::ColumnKind::Money);
}

// The table a record is stored in, with its columns in the file's order.
template <typename Record>
class RecordTable {
public:
    // `checks`: conditions on the whole row ("last_day >= first_day").
    RecordTable(const char* name, std::span<const Field<Record>> fields, std::span<const char* const> checks = {})
        : m_name(name), m_fields(fields), m_checks(checks)
    {
        m_columns.reserve(fields.size());
        m_keys.reserve(fields.size());
        for (const Field<Record>& field : fields) {
            m_columns.emplace_back(field.name);
            m_keys.push_back(QString::fromLatin1(field.name));
        }
    }

    QString name() const { return QString::fromLatin1(m_name); }
    std::span<const Field<Record>> fields() const { return m_fields; }
    // The column names, in the order ColumnPositions numbers them.
    std::span<const QLatin1String> columns() const { return m_columns; }

    Record read(const ResultRow& row, const ColumnPositions& at) const
    {
        Record record;
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            m_fields[i].read(record, row, at[int(i)], m_fields[i]);
        return record;
    }

    Row write(const Record& record) const
    {
        Row row;
        row.reserve(qsizetype(m_fields.size()));
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            row.insert(m_keys[i], m_fields[i].write(record));
        return row;
    }

    // The table as the file declares it; defaults are those of a record made with no values.
    schema::TableSpec spec() const
    {
        schema::TableSpec table{name(), {}, {}};
        const Record blank{};
        for (const Field<Record>& field : m_fields) {
            schema::ColumnSpec column;
            column.name = QString::fromLatin1(field.name);
            column.kind = field.kind;
            column.primaryKey = field.rules & Key;
            column.nullable = field.nullable;
            if (field.storedDefault)
                column.defaultValue = QString::fromUtf8(field.storedDefault);
            else if (!field.nullable && !field.needed() && !(field.rules & NoDefault)
                     && field.kind != schema::ColumnKind::Date && field.kind != schema::ColumnKind::Day)
                column.defaultValue = field.write(blank);
            if (field.check)
                column.check = QString::fromLatin1(field.check);
            if (field.references)
                column.references = QString::fromLatin1(field.references);
            column.cascade = field.cascade;
            column.added = field.rules & Added;
            table.columns.append(column);
        }
        for (const char* check : m_checks)
            table.checks.append(QString::fromLatin1(check));
        return table;
    }

private:
    const char* m_name;
    std::span<const Field<Record>> m_fields;
    std::span<const char* const> m_checks;
    std::vector<QLatin1String> m_columns;
    std::vector<QString> m_keys; // the names as a written row's keys, made once
};

} // namespace tallimor

// The stored-record functions a record declares (`table`, `fromMap`, `columns`, `fromRow`,
// `toMap`), from its table's name, its list of fields and, where it has them, the checks on
// its whole row.
#define TALLIMOR_STORED_RECORD(Record, tableName, fields, ...)                            \
    const RecordTable<Record>& Record::table()                                             \
    {                                                                                      \
        static const RecordTable<Record> stored(tableName, fields __VA_OPT__(, ) __VA_ARGS__); \
        return stored;                                                                     \
    }                                                                                      \
    Record Record::fromMap(const Row& row) { return readRecord<Record>(row); }             \
    std::span<const QLatin1String> Record::columns() { return table().columns(); }         \
    Record Record::fromRow(const ResultRow& row, const ColumnPositions& at)                \
    {                                                                                      \
        return table().read(row, at);                                                      \
    }                                                                                      \
    Row Record::toMap() const { return table().write(*this); }
